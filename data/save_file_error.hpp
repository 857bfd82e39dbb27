#pragma once
// What went wrong when a save file, a shipped default or a cloud-form profile
// could not be read or written: a plat::Error whose kind is one of the
// faults below. Messages name the file and the fault, never a key.
#include "platform/core/result/result.hpp"

enum class SaveFileFault {
  Missing,     // no such file or resource
  Unreadable,  // it exists but reading (or writing) it failed
  NoCipher,    // the key or vector is not configured
  Cipher,      // not whole DES blocks, or the padding is wrong: damaged or not ours
  Malformed,   // decrypts, but the object graph is not a well-formed stream
  Foreign,     // a well-formed stream whose root (or body) is not what was asked for
  Invalid,     // the root is right but a member is missing, of the wrong type or absurd
};

// "missing", "unreadable", ...: one word for tables and messages.
const char* SaveFileFaultName(SaveFileFault fault);

// The fault of a save-file error; Unreadable for an error that carries none
// (one passed on from the file system).
inline SaveFileFault FaultOf(const plat::Error& error) {
  return error.kind.as<SaveFileFault>().value_or(SaveFileFault::Unreadable);
}
