// vkt-lcd-cli: a small program on Qt Core that answers a usage request itself
// and hands every other command line to the module holding the commands. The
// commands bring pictures, fonts and the serial line, with Qt Gui and some forty
// libraries whose loading would otherwise be most of the time a short run takes.
#include "CliModule.h"
#include "CliModulePlace.h"
#include "CliUsage.h"

#include <QString>
#include <QStringList>

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

// Under a sanitizer the tool ends through exit(), whose handlers look for leaks.
#if defined(__SANITIZE_ADDRESS__)
#define VKT_CHECKED_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(leak_sanitizer)
#define VKT_CHECKED_EXIT 1
#endif
#endif
#ifndef VKT_CHECKED_EXIT
#define VKT_CHECKED_EXIT 0
#endif

namespace {

constexpr int kExitFailed = 1;

// The folder of the running program, which the module's place is relative to.
std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    const std::string program(path, size_t(length));
    return program.substr(0, program.rfind('/'));
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    if (const std::optional<QString> usage = cli::UsageAsked(arguments)) {
        std::fputs(qUtf8Printable(*usage), stdout);
        return 0;
    }
    const std::string module = ProgramFolder() + "/" VKT_CLI_MODULE_FOLDER "/" VKT_CLI_MODULE_FILE;
    void* const library = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto run = library != nullptr
                         ? reinterpret_cast<CliMainFunction>(::dlsym(library, QT_STRINGIFY(VKT_CLI_MAIN_FUNCTION)))
                         : nullptr;
    if (run == nullptr) {
        // The loader's message names the file and what is wrong with it.
        std::fprintf(stderr, "vkt-lcd-cli: cannot load its commands, installed beside it: %s\n", ::dlerror());
        return kExitFailed;
    }
    const int exitCode = run(argc, argv);
#if !VKT_CHECKED_EXIT
    // The command has closed its files and flushed its console; what exit() would
    // add is tearing down some forty libraries, a few percent of a short run.
    std::fflush(nullptr);
    ::_exit(exitCode);
#endif
    return exitCode;
}
