#pragma once

#include <cstdint>

namespace tavu::svg::limits {

// Drawings come from anywhere: every size and depth the layer walks is bounded.
inline constexpr std::int64_t MAX_FILE_BYTES = 64 * 1024 * 1024;       // on disk
inline constexpr std::int64_t MAX_DOCUMENT_BYTES = 128 * 1024 * 1024;  // after inflating
inline constexpr int MAX_ELEMENT_DEPTH = 512;   // deeper elements are not drawn
inline constexpr int MAX_ELEMENTS = 300000;     // a document with more is refused: the DOM costs kilobytes each
inline constexpr int MAX_USE_DEPTH = 16;        // use inside use inside ...
inline constexpr int MAX_REFERENCE_DEPTH = 16;  // href chains of gradients and patterns
inline constexpr int MAX_TEXT_CHARACTERS = 20000;  // of one text element
inline constexpr int MAX_NODES = 250000;        // nodes of one tree, use copies included
inline constexpr double MAX_COORDINATE = 1e9;     // larger numbers are taken as errors
inline constexpr std::int64_t MAX_LAYER_PIXELS = 32 * 1024 * 1024;
inline constexpr std::int64_t MAX_IMAGE_PIXELS = 64 * 1024 * 1024;

}  // namespace tavu::svg::limits
