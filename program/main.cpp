// The executable: parses the command line and runs the game in a window or headless.
#include "program/program.h"

int main(int argc, char** argv) { return lh::RunProgram(argc, argv); }
