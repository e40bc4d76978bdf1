/*
 * Replaces the program's global operator new and delete with malloc and free, counting on the way.
 * A thread switches its own counting on, its allocations then raise its own count, and with
 * tracing on each also stores a call stack in a per-thread buffer until the next reset. Printing
 * turns those stacks into names. The count, stacks and switch are per thread, while the tracing
 * flag is shared by the whole process.
 */
#include "CountingAllocator.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// GCC pairs the inlined malloc of the replaced operator new with a delete it cannot see as the replacement.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

thread_local bool counting = false;
thread_local std::int64_t counted = 0;

constexpr int TraceDepth = 28;
constexpr int KeptTraces = 512;
struct Trace {
    std::array<void*, TraceDepth> frames{};
    int depth = 0;
    std::size_t size = 0;
};
bool tracing = std::getenv("SKYREND_TRACE_ALLOCATIONS") != nullptr;
thread_local bool inTrace = false;
// Made on a thread's first traced allocation, with malloc, so that untraced threads carry none.
thread_local Trace* traces = nullptr;
thread_local int traced = 0;

void Keep(std::size_t size) {
    // The guard stops an allocation made inside backtrace from re-entering here. Past the limit,
    // allocations are still counted but keep no stack.
    if (inTrace || traced >= KeptTraces) return;
    if (traces == nullptr) traces = static_cast<Trace*>(std::calloc(KeptTraces, sizeof(Trace)));
    if (traces == nullptr) return;
    inTrace = true;
    Trace& trace = traces[traced++];
    trace.depth = backtrace(trace.frames.data(), TraceDepth);
    trace.size = size;
    inTrace = false;
}

// "binary(mangled+0x1f) [0x...]" with the name demangled when there is one.
void PrintFrame(std::FILE* out, const char* symbol) {
    const char* open = std::strchr(symbol, '(');
    const char* plus = open != nullptr ? std::strchr(open, '+') : nullptr;
    // Without a name, as in "binary(+0x1f) [0x...]", the plus directly follows the parenthesis, so
    // the raw line is printed.
    if (open == nullptr || plus == nullptr || plus == open + 1) {
        std::fprintf(out, "    %s\n", symbol);
        return;
    }
    const std::string mangled(open + 1, plus);
    int status = 0;
    char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::fprintf(out, "    %s\n", status == 0 && name != nullptr ? name : mangled.c_str());
    std::free(name);
}

}  // namespace

namespace bench {

void CountAllocations(bool on) {
    counting = on;
}
std::int64_t CountedAllocations() {
    return counted;
}
void ResetCountedAllocations() {
    counted = 0;
    // The buffer stays allocated and its entries are overwritten from the start.
    traced = 0;
}

void TraceAllocations(bool on) {
    tracing = on;
}
bool TracingAllocations() {
    return tracing;
}

void PrintTracedAllocations(std::FILE* out) {
    const bool wasCounting = counting;
    // Printing builds strings through operator new, which would otherwise add to the count and the
    // stacks being listed.
    counting = false;
    for (int i = 0; i < traced; ++i) {
        const Trace& trace = traces[i];
        std::fprintf(out, "  allocation %d (%zu bytes):\n", i + 1, trace.size);
        char** symbols = backtrace_symbols(trace.frames.data(), trace.depth);
        // The first two frames are Keep and operator new.
        for (int f = 2; f < trace.depth && symbols != nullptr; ++f) PrintFrame(out, symbols[f]);
        // backtrace_symbols returns one malloc block holding the strings too, so a single free
        // releases it all.
        std::free(symbols);
    }
    // With 600 counted and 512 kept, this reports 88 more.
    if (counted > traced)
        std::fprintf(out, "  ... and %lld more\n", static_cast<long long>(counted - traced));
    counting = wasCounting;
}

}  // namespace bench

void* operator new(std::size_t size) {
    if (counting) {
        ++counted;
        if (tracing) Keep(size);
    }
    // malloc(0) may return null, which would pass for exhausted memory, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwarding counts an array allocation once.
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
