#pragma once

#include <cstdint>

namespace tavu::svg::limits {

// Drawings come from anywhere: every size and depth the layer walks is bounded.
inline constexpr std::int64_t MAX_FILE_BYTES = 64 * 1024 * 1024;       // on disk
inline constexpr std::int64_t MAX_DOCUMENT_BYTES = MAX_FILE_BYTES;    // after inflating
inline constexpr int MAX_ATTRIBUTES = 1000;     // of one element (the XML reader's cost grows with the square)
inline constexpr int MAX_ELEMENT_DEPTH = 512;   // deeper elements are not drawn
inline constexpr int MAX_ELEMENTS = 1000000;    // a document with more is refused (survey maps have tens of thousands)
inline constexpr int MAX_USE_DEPTH = 16;        // use inside use inside ...
inline constexpr int MAX_REFERENCE_DEPTH = 16;  // href chains of gradients and patterns
inline constexpr int MAX_TEXT_CHARACTERS = 20000;  // of one text element
// A build's budget, its svg images included. The document's own elements
// are each built once and bounded by the element limit; what it makes
// beyond them (use copies, marker instances, svg images: a few bytes of
// file for any number of nodes, each costing kilobytes) has a budget of its own.
inline constexpr int MAX_NODES = MAX_ELEMENTS;  // of the document's own elements
inline constexpr int MAX_COPIED_NODES = 40000;
inline constexpr int MAX_COPIED_CHARACTERS = 100000;  // of text in copies
inline constexpr std::int64_t MAX_DOCUMENT_PIXELS = 32 * 1024 * 1024;
inline constexpr double MAX_COORDINATE = 1e9;     // larger numbers are taken as errors
inline constexpr std::int64_t MAX_LAYER_PIXELS = 32 * 1024 * 1024;
inline constexpr std::int64_t MAX_IMAGE_PIXELS = 16 * 1024 * 1024;  // of one image

}  // namespace tavu::svg::limits
