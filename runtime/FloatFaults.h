/// \brief The run-time errors of the program: conversion errors and floating-point faults.
#pragma once

#include <stdexcept>
#include <string>

namespace swaylab {

/// Base of every error that ends a command and is reported in the error box.
class ERuntimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A text that does not convert to a number.
class EConvertError : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

/// A floating-point fault; the subclasses carry the fixed messages.
class EFloatingPointFault : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

class EInvalidOp : public EFloatingPointFault {
 public:
  EInvalidOp() : EFloatingPointFault("Invalid floating point operation") {}
};

class EZeroDivide : public EFloatingPointFault {
 public:
  EZeroDivide() : EFloatingPointFault("Floating point division by zero") {}
};

class EOverflow : public EFloatingPointFault {
 public:
  EOverflow() : EFloatingPointFault("Floating point overflow") {}
};

}  // namespace swaylab
