#pragma once
// A hashtable that keeps nothing: the model reader hands it user parameters that no
// part of the system reads back, so put() only accepts the pair and lets it go.

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"

namespace java::util {

class Hashtable : public java::lang::Object {
public:
    void put(com::velmora::memory::Reference<java::lang::Object>,
             com::velmora::memory::Reference<java::lang::Object>) {}
};

} // namespace java::util
