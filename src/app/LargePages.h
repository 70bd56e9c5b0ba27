#pragma once

#include <cstddef>

// On this system a page fault costs about as much as converting a thousand
// pixels, and a short run touching a few megabytes of pictures spends a third
// of its time in them. These helpers only advise: where the system has no large
// pages, or another allocator serves malloc, memory works the same, page by page.

// Asks for 2 MiB pages in the whole 2 MiB pages of this range.
void AdviseLargePages(const void* data, std::size_t bytes);

// Makes the process heap serve picture-sized buffers: they come from the heap
// instead of mappings of their own, the heap grows in 16 MiB steps advised
// for large pages, and what a buffer frees stays for the next.
// Called once, before the first large buffer of a short process with small
// ones (a small conversion's pictures, make-font's glyphs): the large pages
// raise the peak memory of large pictures.
void PrepareHeapForLargeBuffers();

// Makes the window's start-up, thousands of small allocations and a few
// buffers, touch the heap in large pages: buffers up to 8 MiB come from the
// heap, which grows in 8 MiB steps, the first advised for large pages, and
// keeps up to 16 MiB of freed memory. Called first thing in main.
void PrepareHeapForStartUp();
