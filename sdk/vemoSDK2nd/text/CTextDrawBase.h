#pragma once

#include "platform/Types.h"
#include "text/CTextDrawContext.h"
#include "util/smart_ptr.h"

#include <string>
#include <vector>

class CFont;
class CPlaneBase;
class CScenarioIfListener;
class CSpriteChara;
struct SSpriteFrame;

// The text object of the scenario engine: it reads a page of tagged
// Shift-JIS text token by token (NextToken), lays the page out glyph by glyph
// (LayoutPage) and hands each glyph to the drawing operations a concrete
// renderer supplies (GetPlane, DrawChar, CreatePlane, DrawGaiji).
//
// Reading works on two contexts: the page-start context (where the page being
// laid out begins) and the working context (where reading stands). Tags the
// reader does not handle itself are collected as command positions for the
// owner to run after the page has been laid out.
class CTextDrawBase
{
  public:
    // Token codes of NextToken.
    enum : int {
        kTokenChar = 0,       // one character; the value is the character
        kTokenLineBreak = 1,  // "<BR>" or "</P>"
        kTokenPageBreak = 2,  // "<HR>"
        kTokenEnd = 3,        // end of the text, or a malformed tag
        kTokenEndInBranch = 4 // end of the text while skipping a branch of a condition
    };
    // The number of data vectors ("<VDATA=").
    static constexpr int kDataVectorCount = 16;
    // Selection regions a page may open: "<Select n>" with a larger n is
    // malformed.
    static constexpr int kMaxSelectRegions = 256;

    CTextDrawBase();
    CTextDrawBase(const CTextDrawBase&) = delete;
    CTextDrawBase& operator=(const CTextDrawBase&) = delete;

    // ---- what a renderer supplies, in slot order
    // The plane that receives the drawn page.
    virtual CPlaneBase* GetPlane() = 0;
    virtual ~CTextDrawBase();
    // Draws one character (a byte, or lead + 256 x trail) with the context's
    // font state, the rectangle's top-left corner being its position; may set
    // the rectangle to the drawn size.
    virtual void DrawChar(CTextDrawContext& context, int character, RECT& rect) = 0;
    // (Re)makes the page plane at that size.
    virtual int CreatePlane(int width, int height) = 0;
    // Draws a gaiji frame at (x, y); nothing here. 0.
    virtual int DrawGaiji(SSpriteFrame* frame, int x, int y);

    // ---- reading
    // Reads the next token of the working context's text: returns its code
    // (kToken...) and, for a character, stores the character's value: a byte
    // 0-255, lead + 256 x trail for a double-byte character, -n-1 for gaiji n.
    int NextToken(int& value);

    // ---- layout
    // Lays out the page that begins at the page-start context; with draw
    // also makes the page plane and draws into it. 0 laid out (and drawn);
    // 1 a gaiji not in the gaiji set while drawing; 3 or 4 the text ended
    // before a page break (or a tag was malformed); -1 a glyph could not be
    // measured.
    int LayoutPage(bool draw);
    // Moves the working context past the next page break without measuring,
    // collecting the page's commands. 0 at a page break, else 3 or 4.
    int SkipPage();
    // How many pages LayoutPage has drawn (counted as each drawing starts):
    // a holder of a copy of the page plane knows by it that a new page came,
    // also one whose plane has the old size.
    unsigned GetDrawnPages() const { return m_nDrawnPages; }
    // Makes the page start the first token boundary at or after the byte
    // offset from the start of the text, running every tag on the way.
    // A branch of an "<if>" (or its "<else>" part) that holds the offset
    // (inside its opening tag, behind it, or up to the start of its closing
    // tag) is read whatever its condition says now: the offset is a place
    // the reader stood at, which it reached through that branch (the
    // conditions of a trial are about the player's last push, long gone
    // when a saved game is loaded). An offset inside the closing tag or
    // behind it lies past the branch. 0 done, 1 the text ended first.
    int SeekReadOffset(int offset);
    // Reads the next token; for a character or gaiji stores its size as
    // (0, 0, width, height) and returns 0. Otherwise the reader's code;
    // -1 when the glyph cannot be measured.
    int MeasureChar(RECT& rect);
    // Whether the character (a value as NextToken gives it) may not start a
    // line.
    bool IsProhibitedChar(int character) const;
    // The characters that may not start a line (Shift-JIS).
    void SetProhibitString(const std::string& text) { m_strProhibit = text; }
    const std::string& GetProhibitString() const { return m_strProhibit; }

    // Sets up a font from a context for measuring and drawing: the text, weight
    // 700 for bold else 400, the context's size and face, its colour and shadow
    // colour (in the back-log mode the back-log colours instead), its italic,
    // underline and strike-out, and non-antialiased quality.
    void SetupFont(CFont& font, const CTextDrawContext& context, const std::string& text) const;

    // ---- contexts
    // Where the page to lay out begins; the owner sets it before each page
    // (typically := the working context after the previous page).
    CTextDrawContext& GetPageContext() { return m_PageContext; }
    void SetPageContext(const CTextDrawContext& context) { m_PageContext = context; }
    // Where reading stands; after a page it stands just after the "<HR>".
    CTextDrawContext& GetContext() { return m_Context; }

    // ---- what a laid-out page leaves for the owner
    // One rectangle per glyph of the page, in reading order: after a layout
    // with drawing, where each glyph stands in the page plane.
    const std::vector<RECT>& GetGlyphList() const { return m_aGlyph; }
    int GetGlyphCount() const { return static_cast<int>(m_aGlyph.size()); }
    // One position per tag the reader does not handle, in page order: each
    // points at the first character after the tag's "<" inside the text; the
    // command runs up to the next ">".
    const std::vector<const char*>& GetCommandList() const { return m_aCommand; }
    // The command at position i of the list as a string (up to, not
    // including, its ">"); empty outside the list.
    std::string GetCommand(int i) const;
    // Forgets the collected command positions (their text is going away).
    void ClearCommands() { m_aCommand.clear(); }
    // Collection of command positions; on after construction.
    void SetCommandCollection(bool on) { m_bCollectCommands = on; }
    // Entry 2n: the glyph index where selection region n begins; 2n + 1: where
    // it ends (not included); -1 not set.
    std::vector<int>& GetSelectTable() { return m_aSelect; }

    // ---- named integers (the game's story flags; "result" = -1 at first,
    //      the chosen selection region later)
    // Sets the value of the name, adding the name when it is new.
    void SetNamedInt(const std::string& name, int value);
    // The value of the name (case-sensitive); false when there is none.
    bool GetNamedInt(const std::string& name, int* value) const;
    std::vector<std::string>& GetNamedIntNames() { return m_aIntName; }
    std::vector<int>& GetNamedIntValues() { return m_aIntValue; }

    // ---- data vectors 0-15 filled by "<VDATA=">; null for another number
    std::vector<int>* GetData(int k);

    // ---- held collaborators (absent: an empty table or set)
    // The strings "<ReplaceString n>" returns.
    void SetReplaceString(const smart_ptr<std::vector<std::string>>& strings);
    smart_ptr<std::vector<std::string>> GetReplaceString() const;
    // The sprite set whose motions are the gaiji glyphs.
    void SetGaiji(const smart_ptr<CSpriteChara>& gaiji);
    smart_ptr<CSpriteChara> GetGaiji() const;
    // Answers the numbered condition "<if n>"; absent: every such condition
    // is true.
    void SetIfListener(const smart_ptr<CScenarioIfListener>& listener);
    smart_ptr<CScenarioIfListener> GetIfListener() const;

    // ---- drawing settings
    void SetVertical(bool vertical) { m_bVertical = vertical; }
    bool IsVertical() const { return m_bVertical; }
    void SetBackLogMode(bool on) { m_bBackLogMode = on; }
    bool IsBackLogMode() const { return m_bBackLogMode; }
    void SetBackLogColor(int colour) { m_nBackLogColor = colour; }
    int GetBackLogColor() const { return m_nBackLogColor; }
    void SetBackLogShadowColor(int colour) { m_nBackLogShadowColor = colour; }
    int GetBackLogShadowColor() const { return m_nBackLogShadowColor; }

  protected:
    // A measured glyph and what its line placement needs.
    struct SGlyphInfo
    {
        bool bGaiji = false;
        int nVAlign = 0;
    };

    // A character value as text: one byte, or the lead byte then the trail
    // byte.
    static std::string CharacterText(int character);
    // The working context := the page-start context, with nothing pushed back
    // and no replacement string being returned.
    void ResetReading();
    // The next read returns this token first.
    void PushBack(int code, int value);

    // The number of gaiji glyphs (motions of the gaiji set).
    int GetGaijiCount() const;
    // The first frame of gaiji n; null when the set has none.
    SSpriteFrame* GetGaijiFrame(int n) const;

    CTextDrawContext m_PageContext; // the state at the beginning of the page
    CTextDrawContext m_Context;     // the state as reading proceeds

    std::vector<RECT> m_aGlyph;           // the page's glyph rectangles
    std::vector<SGlyphInfo> m_aGlyphInfo; // per glyph: gaiji, vertical alignment
    std::vector<const char*> m_aCommand;  // positions of the page's commands
    std::vector<int> m_aSelect;           // selection regions: begin, end per region
    bool m_bCollectCommands = true;

    std::vector<std::string> m_aIntName; // the named integers
    std::vector<int> m_aIntValue;
    std::vector<int> m_aData[kDataVectorCount];

    smart_ptr<std::vector<std::string>> m_lpReplace;
    smart_ptr<CSpriteChara> m_lpGaiji;
    smart_ptr<CScenarioIfListener> m_lpIfListener;

    unsigned m_nDrawnPages = 0; // pages LayoutPage has drawn
    bool m_bGaiji = false;      // the glyph just measured was a gaiji
    int m_nLastChar = 0;        // the character just measured
    int m_nPendingIndent = 0;   // "<IndentForBracket" count, taken at the next line end
    std::string m_strProhibit;  // characters that may not start a line

    bool m_bVertical = false;       // lines run top to bottom, stacked right to left
    bool m_bBackLogMode = false;    // draw in the back-log colours
    int m_nBackLogColor = 0x808080; // text colour in the back-log mode
    int m_nBackLogShadowColor = -1; // shadow colour in the back-log mode (-1 none)

  private:
    // ReadTag's result when no tag stands at the position.
    static constexpr int kNoTag = -200;

    // The next character of the replacement string being returned; false
    // (and the string dropped) at its end.
    bool NextReplaceChar(int& value);
    // The end of the run of blanks at p (p itself when it is no blank).
    char* SkipBlankRun(char* p);
    // The tag or entity at q (tag: where it begins): a token code, kGoOn
    // (q moved behind it) or kNoTag.
    int ReadTag(char*& q, const char* tag, int& value);
    int ReadFont(char*& q, const char* tag);
    int ReadParagraph(char*& q, const char* tag);
    int ReadData(char*& q, const char* tag);
    // "</FONT>": the face, size and colour from before the matching "<FONT".
    int EndFont();
    int ReadSelect(char*& q, const char* tag, int end);
    int ReadIf(char*& q, const char* tag);
    // Skips a branch of a condition to the matching "<endif>" (or, with
    // stopAtElse, an "<else>" of the same depth), leaving q behind it;
    // closing is where that tag begins (the end of the text when none
    // comes).
    int SkipBranch(char*& q, bool stopAtElse, const char*& closing);
    // Skips the branch at q, opened by the tag that begins at tag, as
    // SkipBranch does, unless a seek is under way and the place it seeks
    // lies behind the opening tag's "<" and up to the closing tag's "<":
    // then q stays and the branch is read.
    int SkipBranchUnlessSought(char*& q, const char* tag, bool stopAtElse);
    // Logs the malformed tag that begins at tag with its byte offset; the
    // reading position stays at q. The end code.
    int Malformed(const char* tag);

    // Where SeekReadOffset is going (nullptr when no seek is under way).
    const char* m_lpszSeekTarget = nullptr;
    // The last run of blanks measured: the text, where it was measured from
    // and where it ends.
    const char* m_lpszRunText = nullptr;
    const char* m_lpszRunFrom = nullptr;
    char* m_lpszRunEnd = nullptr;

    // A token handed back by the layout's look-ahead, returned first.
    bool m_bPushedBack = false;
    int m_nPushedCode = 0;
    int m_nPushedValue = 0;
    // The replacement string being returned: its number, and the byte offset
    // of its next character; -1 none.
    int m_nReplaceIndex = -1;
    std::size_t m_nReplaceOffset = 0;
};
