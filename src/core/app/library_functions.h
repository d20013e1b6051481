#pragma once

#include <QLibrary>

#include <type_traits>

// Fills a table of function pointers from a library loaded at run time, each by its name;
// complete() says whether every one was found.
//
//   FunctionTable table(library);
//   table.take(functions.open, "open");
//   if (!table.complete()) …
class FunctionTable {
public:
    explicit FunctionTable(QLibrary& library) : library_(library) {}

    template <typename Function> void take(Function& function, const char* name) {
        static_assert(std::is_pointer_v<Function>);
        function = reinterpret_cast<Function>(library_.resolve(name));
        complete_ = complete_ && function;
    }
    bool complete() const { return complete_; }

private:
    QLibrary& library_;
    bool complete_ = true;
};
