#pragma once

// The tool's commands live in a module of their own (see main.cpp); this is
// the function the program calls in it, with main's arguments, for main's result.
#define VKT_CLI_MAIN_FUNCTION vkt_cli_main

using CliMainFunction = int (*)(int argc, char* argv[]);
