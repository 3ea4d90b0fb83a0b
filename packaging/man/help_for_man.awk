# Rewrites a program's --help as help2man reads it best:
# - an option's description on one line, however it was wrapped, so that help2man makes one
#   tagged paragraph of it and not a tag with a broken-off paragraph below;
# - at least two blanks between an option and its description (a long option may leave one);
# - no remark on the decimal separator "currently" in use, which belongs to the machine that
#   makes the page and not to its reader.

function indent(line) {
  match(line, /^ */)
  return RLENGTH
}

function is_option(line) { return line ~ /^ +-/ }

# A wrapped line of an option's description: indented deeper, not an option itself.
function continues(line, option_indent) {
  return line ~ /^ +[^ -]/ && indent(line) > option_indent
}

# Two blanks before the description that starts at column `column` (from 0), where one stands.
function widen_gap(line, column) {
  if (substr(line, column, 1) == " " && substr(line, column - 1, 1) != " " &&
      substr(line, column + 1, 1) != " ")
    return substr(line, 1, column) " " substr(line, column + 1)
  return line
}

function has_gap(line) { return substr(line, indent(line) + 1) ~ /[^ ]  +[^ ]/ }

{
  gsub(/ *\(currently '[^']*'\)/, "")
  lines[++count] = $0
}

END {
  for (i = 1; i <= count; ++i) {
    line = lines[i]
    if (is_option(line)) {
      option_indent = indent(line)
      while (i < count && continues(lines[i + 1], option_indent)) {
        ++i
        line = widen_gap(line, indent(lines[i]))
        text = substr(lines[i], indent(lines[i]) + 1)
        line = line (has_gap(line) ? " " : "  ") text
      }
    }
    print line
  }
}
