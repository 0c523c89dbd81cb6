/*
 * Hands the command line to Mixplan::wWinMain and returns its result.
 */
#include "Mixplan/Mixplan5.h"

int main(int argc, char** argv) { return Mixplan::wWinMain(argc, argv); }
