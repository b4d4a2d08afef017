// The one place that includes the coroutine support library. The browser build's libc++ 13 only
// ships <experimental/coroutine>, so everything in src/ spells coroutine types through `coro::`.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
