/// \brief What swaylab-section writes for given arguments, and a file's bytes, for comparing the
/// window's files with the tool's.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/section/SectionTool.h"

namespace swaylab::test {

inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The bytes a stream holds, from its start.
inline QByteArray StreamBytes(std::FILE* stream) {
  std::rewind(stream);
  QByteArray bytes;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) bytes.append(buffer, qsizetype(n));
  return bytes;
}

/// The rows (standard output) that swaylab-section writes given these arguments, which start
/// with the program's name.
inline QByteArray SectionToolOutput(const std::vector<std::string>& words) {
  std::vector<const char*> args;
  for (const std::string& word : words) args.push_back(word.c_str());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  RunSectionTool(static_cast<int>(args.size()), args.data(), out, err);
  QByteArray bytes = StreamBytes(out);
  std::fclose(out);
  std::fclose(err);
  return bytes;
}

/// The rows swaylab-section writes given these options.
inline QByteArray SectionToolRows(std::vector<std::string> options) {
  options.insert(options.begin(), "swaylab-section");
  return SectionToolOutput(options);
}

}  // namespace swaylab::test
