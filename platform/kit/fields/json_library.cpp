// The kit reads data without compiled libraries, so that every compiler and processor that builds it needs only
// headers: the JSON library is compiled here, once.
#include <boost/json/src.hpp>
