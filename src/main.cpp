/*
 * Entry point that hands the whole run to the shell.
 */
#include "shell/run.h"

int main()
{
    hmi::shell::run();
}
