#pragma once

// The accessible description that every speaking dialog of the main program
// carries. The speech library's accessibility hooks pass over windows with
// it: those dialogs speak their own controls.
namespace tavu::speech_protocol {

inline constexpr const char* SPEAKING_DIALOG_DESCRIPTION = "TAVU speaking dialog";

}  // namespace tavu::speech_protocol
