#pragma once

// Registers the match layer's components (DataClass, FieldSpec) with their
// scene fields and the operations the state machines call by name, and the
// record type those operations return. Runs once per process however often
// it is called.
void registerMatchTypes();
