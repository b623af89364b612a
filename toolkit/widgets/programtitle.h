#pragma once
#include <QString>

// Program title: the executable's name, its first letter in upper case and every later one in
// lower case ("vote" gives "Vote").
QString ApplicationTitle();
