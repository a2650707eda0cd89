#include "startup.h"

int main() { return horalo::run_application(horalo::build_shipped_context); }
