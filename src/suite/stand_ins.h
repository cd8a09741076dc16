#pragma once
// The suite's routines that the module calls, as working stand-ins on this installation.

#include "runtime/runtime.h"

namespace coopmod::suite {

// Registers every stand-in: the record routines of the routine table (the file catalog SCONA02,
// the usage log Smena04, ...), SCONR01, SCONR31, Sconr995, Sconr991, EXIST, REMOVE, Sconr974,
// QUITA, SCONR53, AVISO and the savings computations. The record routines reach the record manager
// by calling "_BTRV".
void add_stand_ins(runtime::Runtime& rt);

}  // namespace coopmod::suite
