/*
 * Defines the three request-method name strings as static members, each made once during static
 * initialisation.
 */
#include "javax/microedition/io/HttpConnection.h"

#include "java/lang/String.h"

using com::velmora::memory::Reference;
using java::lang::String;

namespace javax::microedition::io {

Reference<String> HttpConnection::HEAD(new String(u"HEAD"));
Reference<String> HttpConnection::GET(new String(u"GET"));
Reference<String> HttpConnection::POST(new String(u"POST"));

} // namespace javax::microedition::io
