/* libzlt_speech: the speech library's exports, a plain C ABI.
 * Texts of the main program travel as UTF-16 with a length; 8-bit texts
 * are UTF-8. Booleans are one byte, 0 or 1. Window handles are X11 window
 * ids. Every export answers a neutral result rather than fail. */
#ifndef ZLT_SPEECH_H
#define ZLT_SPEECH_H

#include <stdint.h>

#define ZLT_SPEECH_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* The native operations of the speech engine object. */
ZLT_SPEECH_API int32_t Engine_nInitialize(void);
ZLT_SPEECH_API uint8_t Engine_nUnInitialize(int32_t handle);
ZLT_SPEECH_API uint8_t Engine_nInitVoice(int32_t handle, int32_t voiceIndex);
ZLT_SPEECH_API int32_t Engine_nGetVoiceCount(int32_t handle);
/* Writes the voice's name and a NUL into name (at most capacity units, and
 * never more than 255 characters); answers the name's length. */
ZLT_SPEECH_API int32_t Engine_nGetModeName(int32_t handle, int32_t voiceIndex, uint16_t* name, int32_t capacity);
ZLT_SPEECH_API void Engine_nSpeakPlainText(int32_t handle, const uint16_t* text, int32_t length);
ZLT_SPEECH_API void Engine_nSpeakPlainTextAndWait(int32_t handle, const uint16_t* text, int32_t length);
ZLT_SPEECH_API uint8_t Engine_nStopSpeaking(int32_t handle);
ZLT_SPEECH_API void Engine_nSetPitch(int32_t handle, int32_t pitch);
ZLT_SPEECH_API int32_t Engine_nGetPitch(int32_t handle);
ZLT_SPEECH_API void Engine_nSetSpeed(int32_t handle, int32_t speed);
ZLT_SPEECH_API int32_t Engine_nGetSpeed(int32_t handle);
ZLT_SPEECH_API void Engine_nSetVolume(int32_t handle, int32_t volume);
ZLT_SPEECH_API int32_t Engine_nGetVolume(int32_t handle);
ZLT_SPEECH_API uint8_t Engine_nIsSpeaking(int32_t handle);
ZLT_SPEECH_API uint8_t Engine_nIsReady(void);
ZLT_SPEECH_API void Engine_doMessageLoop(int32_t count);
ZLT_SPEECH_API void Engine_setToolkitInterfacePath(const char* path);
ZLT_SPEECH_API void Engine_nSetMSAAState(uint8_t on);
ZLT_SPEECH_API void Engine_nSetSpeekPrintDialog(uint8_t on);
ZLT_SPEECH_API void Engine_nSetMSAAMainWindow(uint64_t frameWindow);
ZLT_SPEECH_API void Engine_nStartMSAA(uint64_t frameWindow);
ZLT_SPEECH_API void Engine_nStopMSAA(void);

/* The accessibility hooks, for any host program. Each setter answers the
 * flag's previous value. */
typedef int32_t (*ZltSpeakCallback)(const char* text);
ZLT_SPEECH_API int32_t setAccessiblity(int32_t value);
ZLT_SPEECH_API int32_t getAccessiblity(void);
ZLT_SPEECH_API int32_t setRoleFlag(int32_t value);
ZLT_SPEECH_API int32_t getRoleFlag(void);
ZLT_SPEECH_API int32_t setStateFlag(int32_t value);
ZLT_SPEECH_API int32_t getStateFlag(void);
ZLT_SPEECH_API int32_t setFunctionFlag(int32_t value);
ZLT_SPEECH_API int32_t getFunctionFlag(void);
ZLT_SPEECH_API int32_t setValueFlag(int32_t value);
ZLT_SPEECH_API int32_t getValueFlag(void);
ZLT_SPEECH_API void setSpeakPrintDialog(int32_t value);
ZLT_SPEECH_API int32_t StartMSAA(uint64_t mainWindow, ZltSpeakCallback callback);
/* The second form of StartMSAA, under a name of its own (a C ABI has no
 * overloads): the main window is the top-level window with that X11 class
 * and title, NULL matching any (0 when none is found or both are NULL).
 * Leaves the accessibility flag as it is. */
ZLT_SPEECH_API int32_t StartMSAAByName(const char* className, const char* windowName, ZltSpeakCallback callback);
ZLT_SPEECH_API void StopMSAA(void);
/* The text callback that the engine's accessibility thread hands the hooks. */
ZLT_SPEECH_API int32_t SpeakMSAA(const char* text);

#ifdef __cplusplus
}
#endif

#endif
