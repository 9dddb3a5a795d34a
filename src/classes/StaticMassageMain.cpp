#include "classes/StaticMassageMain.hpp"

// Every constant is defined in the header.
