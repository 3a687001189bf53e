/*
 * Passes the arguments, without the program name, to App::Main and returns its result as the exit
 * code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
  return App::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
