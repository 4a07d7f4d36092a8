/*
 * Hands the command line to the host's run function and returns its status.
 */
#include "host/app/run.h"

int main(int argc, char** argv) { return quillon::host::run(argc, argv); }
