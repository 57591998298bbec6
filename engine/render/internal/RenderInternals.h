// Private to the render module: the creation counter shared by drawing components.
#pragma once

#include <cstdint>

namespace engine::renderinternal {

// The next creation index; every drawing component takes one when constructed.
uint64_t NextCreationIndex();

}  // namespace engine::renderinternal
