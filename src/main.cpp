/*
 * Hands the command line to run_app and returns its exit code.
 */
#include "app/setup/run_app.h"

int main(int argc, char** argv) { return velto::run_app(argc, argv); }
