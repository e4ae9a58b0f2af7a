/*
 * Each of the input code's log messages is kept as one inline std::string, so the header can be
 * included in many test files while each name still has one definition. Apart from plain ASCII,
 * each string is spelled as hex escapes rather than source text, so the bytes stay the same
 * whatever encoding the source file is saved in. Some literals are split into adjacent pieces that
 * the compiler joins back together; the reason is a rule of the language, explained below.
 */
#pragma once

#include <string>

// The input code's log messages as the program writes them: Shift-JIS bytes
// (converted with Python's cp932 codec).
namespace msg {
// A hex escape keeps reading as long as hex digits follow, so "\x81BOLE" would be read as the
// escape \x81B followed by "OLE". Closing the literal after \x81 keeps B as its own character.
inline const std::string kComFailed = "DirectInput::CoInitialize\x82\xc9\x8e\xb8\x94s\x81"
                                      "BOLE\x93\xae\x8d\xec\x95s\x97\xc7\x81H";
inline const std::string kNoInterface =
    "DirectInputInterface\x82\xaa\x93\xbe\x82\xe7\x82\xea\x82\xc8\x82\xa2";
inline const std::string kInitializeFailed =
    "DirectInput\x82\xaa\x8f\x89\x8a\xfa\x89\xbb\x82\xc5\x82\xab\x82\xc8\x82\xa2";
inline const std::string kLoadLibraryFailed = "DirectInput\x82\xccLoadLibrary\x82\xc9\x8e\xb8\x94s";
inline const std::string kGetProcAddressFailed = "DirectInput\x82\xc5GetProcAddress\x82\xc9\x8e\xb8\x94s";
inline const std::string kCreateFailed = "DirectInput::DirectInputCreate\x82\xc9\x8e\xb8\x94s";
// The split after \xbb is needed because C is a hex digit. By contrast, the S in
// "\xbbSetDataFormat" below is not a hex digit, so that literal needs no split.
inline const std::string kCreateDeviceFailed = "DirectInput\x82\xcc\x8f\x89\x8a\xfa\x89\xbb"
                                               "CreateDevice\x82\xc9\x8e\xb8\x94s";
inline const std::string kSetDataFormatFailed =
    "DirectInput\x82\xcc\x8f\x89\x8a\xfa\x89\xbbSetDataFormat\x82\xc9\x8e\xb8\x94s";
inline const std::string kSetCooperativeLevelFailed =
    "DirectInput\x82\xcc\x8f\x89\x8a\xfa\x89\xbbSetCooperativeLevel\x82\xc9\x8e\xb8\x94s";
inline const std::string kKeyboardInitError = "CDirectInput ICDirectInput initialize error?";
inline const std::string kJoyStickCreateFailed =
    "CJoyStick::GetKeyState IJoyStick\x82\xcc\x90\xb6\x90\xac\x82\xc9\x8e\xb8\x94s";
// Each piece ends at \x83 when the next character is C, e, B or b, all of which are hex digits.
// After \x83W and \x83N there is no split, because W and N are not hex digits.
inline const std::string kNoJoyStick = "CDIJoyStick::Init \x83W\x83\x87\x83"
                                       "C\x83X\x83"
                                       "e\x83"
                                       "B\x83"
                                       "b\x83N\x82\xaa\x82\xc8\x82\xa2\x81H";
// These two strings differ only in the number 3 or 16 written in the middle.
inline const std::string kJoyStickNumber3Missing =
    "CDIJoyStick::InitDI JoyStickNumber 3 \x82\xcd\x91\xb6\x8d\xdd\x82\xb5\x82\xdc\x82\xb9\x82\xf1";
inline const std::string kJoyStickNumber16Missing =
    "CDIJoyStick::InitDI JoyStickNumber 16 \x82\xcd\x91\xb6\x8d\xdd\x82\xb5\x82\xdc\x82\xb9\x82\xf1";
inline const std::string kJoyCreateDeviceError = "CDIJoyStick::InitDI CreateDeviceError";
inline const std::string kJoyQueryFailed =
    "CDIJoyStick::InitDI IID_IDirectInputDevice2\x82\xaaQuery\x82\xc5\x82\xab\x82\xc8\x82\xa2";
inline const std::string kJoySetDataFormatFailed =
    "DirectInputJoystick\x82\xcc\x8f\x89\x8a\xfa\x89\xbbSetDataFormat\x82\xc9\x8e\xb8\x94s";
inline const std::string kJoySetCooperativeLevelFailed =
    "DirectInputJoystick\x82\xcc\x8f\x89\x8a\xfa\x89\xbbSetCooperativeLevel\x82\xc9\x8e\xb8\x94s";
} // namespace msg
