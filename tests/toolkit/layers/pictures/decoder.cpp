// A picture decoder that reaches up into the windows.
#include "form.h"
