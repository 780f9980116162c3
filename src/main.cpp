#include "app/setup/run_app.h"

int main() { return velto::run_app(); }
