#pragma once
// The base of the controls a player offers through getControl. It adds nothing.

#include "java/lang/Object.h"

namespace javax::microedition::media {

class Control : public java::lang::Object {};

} // namespace javax::microedition::media
