#pragma once

#include <map>
#include <string>

// The game's store of named 32-bit values, kept where Linux keeps a user's
// settings: the text file "registry.txt" in the folder QVX/qestrovinal2 of the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config). One value a
// line, "name=dword:0000000a" (eight hexadecimal digits); lines beginning with
// ";" are remarks. A value written in any other form is kept and written back
// as it stands, but is not a 32-bit value to GetDWord.
class CRegistryStore
{
  public:
    enum EReadResult {
        eRead_Read,      // the values of the file
        eRead_Missing,   // there is no file: no values
        eRead_Unreadable // the file is there but could not be read (logged): no values
    };

    // The kit path of the game's store; empty when the user has no
    // configuration folder.
    static std::string GamePath();

    EReadResult Load(const std::string& path);
    // Writes every value, making the folders on the way; the new file replaces
    // the old one in one step. 0 ok, 1 failed (logged).
    int Save(const std::string& path) const;

    // False when the value is missing or not a 32-bit value.
    bool GetDWord(const std::string& name, int* value) const;
    void SetDWord(const std::string& name, int value);

  private:
    std::map<std::string, std::string> m_values; // name -> the text after "="
};
