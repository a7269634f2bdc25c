#pragma once
// Work that a thread or timer would run. An interface without a class id of its own:
// it answers type tests as Object does.

#include "java/lang/Object.h"

namespace java::lang {

class Runnable : public virtual Object {
public:
    virtual void run() = 0;
    ~Runnable() override = default;
};

} // namespace java::lang
