// Parsers of the text form of menus, accelerator tables and dialog
// templates (see resource_text.h for the syntax).
#include "platform/user/resource_text.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/user/user.h"

namespace win::detail {

namespace {

// Turns resource-script text into menu, accelerator and dialog structures. Each of the three Parse
// functions runs one Lexer over its text and reads by recursive descent with a single token of
// lookahead: a helper looks at the current token, takes it when it fits, and otherwise calls Fail
// and returns false. The Lexer keeps the first failure with its line, and the Parse function
// copies that message to the caller's error string if there is one. Names in number positions are
// resolved through LookupConstant, from a table built on first use.
const std::map<std::string, long>& Constants() {
  static const std::map<std::string, long> table = [] {
    std::map<std::string, long> t;
// #name gives the spelling as written even where the constant is itself a macro, while the plain
// use gives its value, so a key and its constant cannot drift apart.
#define C(name) t[#name] = static_cast<long>(name)
    C(WS_OVERLAPPED); C(WS_POPUP); C(WS_CHILD); C(WS_MINIMIZE); C(WS_VISIBLE);
    C(WS_DISABLED); C(WS_CLIPSIBLINGS); C(WS_CLIPCHILDREN); C(WS_MAXIMIZE); C(WS_CAPTION);
    C(WS_BORDER); C(WS_DLGFRAME); C(WS_VSCROLL); C(WS_HSCROLL); C(WS_SYSMENU);
    C(WS_THICKFRAME); C(WS_GROUP); C(WS_TABSTOP); C(WS_MINIMIZEBOX); C(WS_MAXIMIZEBOX);
    C(WS_OVERLAPPEDWINDOW); C(WS_POPUPWINDOW); C(WS_CHILDWINDOW);
    C(WS_EX_DLGMODALFRAME); C(WS_EX_NOPARENTNOTIFY); C(WS_EX_TOPMOST); C(WS_EX_ACCEPTFILES);
    C(WS_EX_TRANSPARENT);
    C(DS_ABSALIGN); C(DS_SYSMODAL); C(DS_LOCALEDIT); C(DS_SETFONT); C(DS_MODALFRAME);
    C(DS_NOIDLEMSG);
    C(BS_PUSHBUTTON); C(BS_DEFPUSHBUTTON); C(BS_CHECKBOX); C(BS_AUTOCHECKBOX);
    C(BS_RADIOBUTTON); C(BS_3STATE); C(BS_AUTO3STATE); C(BS_GROUPBOX); C(BS_USERBUTTON);
    C(BS_AUTORADIOBUTTON); C(BS_OWNERDRAW); C(BS_LEFTTEXT);
    C(SS_LEFT); C(SS_CENTER); C(SS_RIGHT); C(SS_ICON); C(SS_BLACKRECT); C(SS_GRAYRECT);
    C(SS_WHITERECT); C(SS_BLACKFRAME); C(SS_GRAYFRAME); C(SS_WHITEFRAME); C(SS_SIMPLE);
    C(SS_LEFTNOWORDWRAP); C(SS_NOPREFIX);
    C(ES_LEFT); C(ES_CENTER); C(ES_RIGHT); C(ES_MULTILINE); C(ES_UPPERCASE); C(ES_LOWERCASE);
    C(ES_PASSWORD); C(ES_AUTOVSCROLL); C(ES_AUTOHSCROLL); C(ES_NOHIDESEL); C(ES_OEMCONVERT);
    C(ES_READONLY); C(ES_WANTRETURN);
    C(LBS_NOTIFY); C(LBS_SORT); C(LBS_NOREDRAW); C(LBS_MULTIPLESEL); C(LBS_OWNERDRAWFIXED);
    C(LBS_OWNERDRAWVARIABLE); C(LBS_HASSTRINGS); C(LBS_USETABSTOPS); C(LBS_NOINTEGRALHEIGHT);
    C(LBS_MULTICOLUMN); C(LBS_WANTKEYBOARDINPUT); C(LBS_EXTENDEDSEL); C(LBS_DISABLENOSCROLL);
    C(LBS_STANDARD);
    C(CBS_SIMPLE); C(CBS_DROPDOWN); C(CBS_DROPDOWNLIST); C(CBS_OWNERDRAWFIXED);
    C(CBS_OWNERDRAWVARIABLE); C(CBS_AUTOHSCROLL); C(CBS_OEMCONVERT); C(CBS_SORT);
    C(CBS_HASSTRINGS); C(CBS_NOINTEGRALHEIGHT); C(CBS_DISABLENOSCROLL);
    C(SBS_HORZ); C(SBS_VERT);
    C(IDOK); C(IDCANCEL); C(IDABORT); C(IDRETRY); C(IDIGNORE); C(IDYES); C(IDNO);
    C(VK_LBUTTON); C(VK_RBUTTON); C(VK_CANCEL); C(VK_MBUTTON); C(VK_BACK); C(VK_TAB);
    C(VK_CLEAR); C(VK_RETURN); C(VK_SHIFT); C(VK_CONTROL); C(VK_MENU); C(VK_PAUSE);
    C(VK_CAPITAL); C(VK_ESCAPE); C(VK_SPACE); C(VK_PRIOR); C(VK_NEXT); C(VK_END); C(VK_HOME);
    C(VK_LEFT); C(VK_UP); C(VK_RIGHT); C(VK_DOWN); C(VK_SELECT); C(VK_PRINT); C(VK_EXECUTE);
    C(VK_SNAPSHOT); C(VK_INSERT); C(VK_DELETE); C(VK_HELP); C(VK_NUMPAD0); C(VK_MULTIPLY);
    C(VK_ADD); C(VK_SEPARATOR); C(VK_SUBTRACT); C(VK_DECIMAL); C(VK_DIVIDE); C(VK_F1);
    C(VK_F2); C(VK_F3); C(VK_F4); C(VK_F5); C(VK_F6); C(VK_F7); C(VK_F8); C(VK_F9); C(VK_F10);
    C(VK_F11); C(VK_F12); C(VK_NUMLOCK); C(VK_SCROLL);
#undef C
    for (int i = 1; i <= 9; ++i) t["VK_NUMPAD" + std::to_string(i)] = VK_NUMPAD0 + i;
    t["VK_OEM_1"] = 0xBA;
    t["VK_OEM_PLUS"] = 0xBB;
    t["VK_OEM_COMMA"] = 0xBC;
    t["VK_OEM_MINUS"] = 0xBD;
    t["VK_OEM_PERIOD"] = 0xBE;
    t["VK_OEM_2"] = 0xBF;
    t["VK_OEM_3"] = 0xC0;
    t["VK_OEM_4"] = 0xDB;
    t["VK_OEM_5"] = 0xDC;
    t["VK_OEM_6"] = 0xDD;
    t["VK_OEM_7"] = 0xDE;
    return t;
  }();
  return table;
}

enum class Tok { End, String, Number, Word, Punct };

// text holds a string without its quotes and with escapes resolved, a number or word as written,
// or the one punctuation character. number is set for Number tokens only. line is where the token
// starts, which is the line Fail reports.
struct Token {
  Tok kind = Tok::End;
  std::string text;
  long number = 0;
  int line = 1;
};

// Holds one token ahead in cur_, filled by the constructor, so Peek is valid from the start. The
// text is kept by reference and must outlive the lexer. The reference from Peek points at cur_ and
// shows the next token after a Take or Accept, so copy what is needed first; Take itself returns a
// copy.
class Lexer {
 public:
  explicit Lexer(const std::string& s) : s_(s) { Advance(); }
  const Token& Peek() const { return cur_; }
  Token Take() {
    Token t = cur_;
    Advance();
    return t;
  }
  // Compares without regard to case by upper-casing the token, so w must be given in upper case. A
  // quoted string never matches, even when it spells a keyword.
  bool IsWord(const char* w) const {
    if (cur_.kind != Tok::Word) return false;
    std::string a = cur_.text;
    for (auto& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return a == w;
  }
  bool IsPunct(char c) const { return cur_.kind == Tok::Punct && cur_.text[0] == c; }
  bool Accept(char c) {
    if (!IsPunct(c)) return false;
    Advance();
    return true;
  }
  bool AcceptWord(const char* w) {
    if (!IsWord(w)) return false;
    Advance();
    return true;
  }
  bool IsBegin() const { return IsWord("BEGIN") || IsPunct('{'); }
  bool IsEndBlock() const { return IsWord("END") || IsPunct('}'); }
  const std::string& error() const { return error_; }
  // Only the first message is kept, so a caller may add a vaguer one on the way out without hiding
  // the cause. The line is that of the current token: call this before taking the token at fault.
  void Fail(const std::string& what) {
    if (error_.empty()) error_ = "line " + std::to_string(cur_.line) + ": " + what;
  }

 private:
  void Advance() {
    // Blanks and comments can alternate, so the skipping repeats until neither is left. It runs
    // before cur_.line is set, which gives the token its own line and not that of the text before
    // it.
    for (;;) {
      while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) {
        if (s_[pos_] == '\n') ++line_;
        ++pos_;
      }
      if (pos_ + 1 < s_.size() && s_[pos_] == '/' && s_[pos_ + 1] == '/') {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
        continue;
      }
      break;
    }
    cur_ = Token{};
    cur_.line = line_;
    // A NUL character ends the text too. The position stays put at the end, so each further
    // Advance gives End again.
    if (pos_ >= s_.size() || s_[pos_] == '\0') {
      cur_.kind = Tok::End;
      return;
    }
    char c = s_[pos_];
    if (c == '"') {
      ++pos_;
      std::string out;
      for (;;) {
        if (pos_ >= s_.size()) {
          Fail("unterminated string");
          break;
        }
        char d = s_[pos_++];
        if (d == '"') {
          if (pos_ < s_.size() && s_[pos_] == '"') {
            out += '"';
            ++pos_;
            continue;
          }
          break;
        }
        if (d == '\\' && pos_ < s_.size()) {
          char e = s_[pos_++];
          switch (e) {
            case 't': out += '\t'; break;
            case 'a': out += '\x08'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'x': {
              // At most two hex digits are taken, so \x41B is the character 0x41 followed by B.
              int v = 0, n = 0;
              while (n < 2 && pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) {
                char h = s_[pos_++];
                v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
                ++n;
              }
              out += static_cast<char>(v);
              break;
            }
            default: out += '\\'; out += e; break;
          }
          continue;
        }
        if (d == '\n') ++line_;
        out += d;
      }
      cur_.kind = Tok::String;
      cur_.text = out;
      return;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '-' && pos_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])))) {
      size_t start = pos_;
      if (c == '-') ++pos_;
      int base = 10;
      if (pos_ + 1 < s_.size() && s_[pos_] == '0' && (s_[pos_ + 1] == 'x' || s_[pos_ + 1] == 'X')) {
        base = 16;
        pos_ += 2;
      }
      while (pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) {
        // The loop condition admits a to f for hex; in a decimal number the first such letter ends
        // it, so 12AB is the number 12 and then the word AB.
        if (base == 10 && !std::isdigit(static_cast<unsigned char>(s_[pos_]))) break;
        ++pos_;
      }
      if (pos_ < s_.size() && (s_[pos_] == 'L' || s_[pos_] == 'l')) ++pos_;
      std::string num = s_.substr(start, pos_ - start);
      cur_.kind = Tok::Number;
      cur_.text = num;
      cur_.number = std::strtol(num.c_str(), nullptr, 0);
      // Hex goes through strtoul because a style such as 0x80000000 does not fit a 32-bit long,
      // where strtol would stop at 0x7FFFFFFF. The sign is skipped and applied afterwards: -0x10
      // reads as 16, then gives -16.
      if (base == 16) cur_.number = static_cast<long>(std::strtoul(num.c_str() + (c == '-' ? 1 : 0), nullptr, 16)) * (c == '-' ? -1 : 1);
      return;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '#') {
      size_t start = pos_;
      while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_' ||
                                  s_[pos_] == '#' || s_[pos_] == '.'))
        ++pos_;
      cur_.kind = Tok::Word;
      cur_.text = s_.substr(start, pos_ - start);
      return;
    }
    cur_.kind = Tok::Punct;
    cur_.text = std::string(1, c);
    ++pos_;
  }

  const std::string& s_;
  size_t pos_ = 0;
  int line_ = 1;
  Token cur_;
  std::string error_;
};

// A number or a constant's name.
bool Value(Lexer& lx, long* out) {
  const Token& t = lx.Peek();
  if (t.kind == Tok::Number) {
    *out = lx.Take().number;
    return true;
  }
  // The word is looked up before it is taken, so for an unknown name Fail still reports that
  // word's line.
  if (t.kind == Tok::Word) {
    if (LookupConstant(t.text, out)) {
      lx.Take();
      return true;
    }
    lx.Fail("unknown name " + t.text);
    return false;
  }
  lx.Fail("a number or a name expected");
  return false;
}

// Style expression: terms joined by "|", a term being a value or NOT value.
bool Styles(Lexer& lx, DWORD base, DWORD* out) {
  // Terms apply from left to right on top of base, so a later NOT clears a bit that an earlier
  // term set. A + works like |: it sets bits and does no addition. *out is written only when the
  // whole expression has parsed.
  DWORD v = base;
  for (;;) {
    bool negate = lx.AcceptWord("NOT");
    long term;
    if (!Value(lx, &term)) return false;
    if (negate)
      v &= ~static_cast<DWORD>(term);
    else
      v |= static_cast<DWORD>(term);
    if (!lx.Accept('|') && !lx.Accept('+')) break;
  }
  *out = v;
  return true;
}

// The same, keeping the named bits and the NOT bits apart.
bool StyleTerms(Lexer& lx, DWORD* added, DWORD* removed) {
  *added = *removed = 0;
  // The caller needs the added bits by themselves to see whether a combo box kind was named, so
  // nothing is merged with a default here.
  for (;;) {
    bool negate = lx.AcceptWord("NOT");
    long term;
    if (!Value(lx, &term)) return false;
    if (negate)
      *removed |= static_cast<DWORD>(term);
    else
      *added |= static_cast<DWORD>(term);
    if (!lx.Accept('|') && !lx.Accept('+')) break;
  }
  return true;
}

bool Comma(Lexer& lx) {
  if (lx.Accept(',')) return true;
  lx.Fail("',' expected");
  return false;
}

bool Int(Lexer& lx, int* out) {
  long v;
  if (!Value(lx, &v)) return false;
  *out = static_cast<int>(v);
  return true;
}

// Skips the header's keyword and optional name.
void Header(Lexer& lx, const char* keyword) {
  if (lx.AcceptWord(keyword)) {
    const Token& t = lx.Peek();
    // BEGIN and STYLE are words as well and must not be eaten as a name: in MENU BEGIN there is no
    // name, and taking BEGIN would make the body fail.
    if ((t.kind == Tok::Word && !lx.IsBegin() && !lx.IsWord("STYLE")) || t.kind == Tok::Number ||
        t.kind == Tok::String)
      lx.Take();
  }
}

// Reads one block from BEGIN to END and calls itself for the block of each POPUP, which fills that
// item's own list. An item is appended only once it and its submenu have parsed, so after a
// failure *out holds the entries completed before it. Depth starts at 0 and 16 is still accepted,
// which allows 17 nested blocks and bounds the recursion.
bool MenuBody(Lexer& lx, std::vector<MenuTemplateItem>* out, int depth) {
  if (depth > 16) {
    lx.Fail("menus nested too deep");
    return false;
  }
  if (!lx.IsBegin()) {
    lx.Fail("BEGIN expected");
    return false;
  }
  lx.Take();
  while (!lx.IsEndBlock()) {
    if (lx.Peek().kind == Tok::End) {
      lx.Fail("END expected");
      return false;
    }
    MenuTemplateItem item;
    if (lx.AcceptWord("MENUITEM")) {
      if (lx.AcceptWord("SEPARATOR")) {
        item.separator = true;
      } else {
        if (lx.Peek().kind != Tok::String) {
          lx.Fail("item text expected");
          return false;
        }
        item.text = lx.Take().text;
        if (!Comma(lx)) return false;
        int id;
        if (!Int(lx, &id)) return false;
        item.id = static_cast<UINT>(id);
      }
    } else if (lx.AcceptWord("POPUP")) {
      item.popup = true;
      if (lx.Peek().kind != Tok::String) {
        lx.Fail("popup text expected");
        return false;
      }
      item.text = lx.Take().text;
    } else {
      lx.Fail("MENUITEM or POPUP expected");
      return false;
    }
    // Options follow the id, the popup's text or SEPARATOR, and their flags accumulate: GRAYED and
    // then CHECKED sets both bits.
    while (lx.Accept(',')) {
      if (lx.AcceptWord("GRAYED")) item.flags |= MF_GRAYED;
      else if (lx.AcceptWord("INACTIVE")) item.flags |= MF_DISABLED;
      else if (lx.AcceptWord("CHECKED")) item.flags |= MF_CHECKED;
      else if (lx.AcceptWord("MENUBARBREAK")) item.flags |= MF_MENUBARBREAK;
      else if (lx.AcceptWord("MENUBREAK")) item.flags |= MF_MENUBREAK;
      else if (lx.AcceptWord("HELP")) item.flags |= MF_HELP;
      else {
        lx.Fail("unknown menu option");
        return false;
      }
    }
    if (item.popup && !MenuBody(lx, &item.items, depth + 1)) return false;
    out->push_back(std::move(item));
  }
  lx.Take();
  return true;
}

}  // namespace

// The table's keys are upper case, so ws_child finds WS_CHILD, and a key added with a lower-case
// letter would not be found. On failure *value is left as it was.
bool LookupConstant(const std::string& name, long* value) {
  std::string upper = name;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto& t = Constants();
  auto it = t.find(upper);
  if (it == t.end()) return false;
  *value = it->second;
  return true;
}

bool ParseMenuTemplate(const std::string& text, std::vector<MenuTemplateItem>* out,
                       std::string* error) {
  Lexer lx(text);
  Header(lx, "MENU");
  out->clear();
  bool ok = MenuBody(lx, out, 0) && lx.error().empty();
  if (ok && lx.Peek().kind != Tok::End) {
    lx.Fail("text after the menu's END");
    ok = false;
  }
  if (!ok && error) *error = lx.error();
  return ok;
}

// Each entry is a key, a command and options. The key's final value waits for the options, because
// VIRTKEY changes how a one-letter string is read. After a failure *out holds the entries before
// the bad one.
bool ParseAcceleratorTable(const std::string& text, std::vector<ACCEL>* out, std::string* error) {
  Lexer lx(text);
  Header(lx, "ACCELERATORS");
  out->clear();
  auto fail = [&](const char* what) {
    lx.Fail(what);
    if (error) *error = lx.error();
    return false;
  };
  if (!lx.IsBegin()) return fail("BEGIN expected");
  lx.Take();
  while (!lx.IsEndBlock()) {
    if (lx.Peek().kind == Tok::End) return fail("END expected");
    ACCEL a{};
    std::string keyText;
    long key = 0;
    bool fromString = false;
    if (lx.Peek().kind == Tok::String) {
      keyText = lx.Take().text;
      fromString = true;
      // ^ and a letter gives the control character: Z is 90, less 64 for @ makes "^Z" 26, and "^z"
      // comes out the same.
      if (keyText.size() == 2 && keyText[0] == '^') {
        key = std::toupper(static_cast<unsigned char>(keyText[1])) - '@';
      } else if (keyText.size() == 1) {
        key = static_cast<unsigned char>(keyText[0]);
      } else {
        return fail("an accelerator key is one character or ^ and a letter");
      }
    } else if (!Value(lx, &key)) {
      if (error) *error = lx.error();
      return false;
    }
    if (!Comma(lx)) {
      if (error) *error = lx.error();
      return false;
    }
    long cmd;
    if (!Value(lx, &cmd)) {
      if (error) *error = lx.error();
      return false;
    }
    while (lx.Accept(',')) {
      // ASCII undoes an earlier VIRTKEY, so the later of the two decides.
      if (lx.AcceptWord("VIRTKEY")) a.fFlags |= FVIRTKEY;
      else if (lx.AcceptWord("ASCII")) a.fFlags &= static_cast<BYTE>(~FVIRTKEY);
      else if (lx.AcceptWord("NOINVERT")) a.fFlags |= FNOINVERT;
      else if (lx.AcceptWord("SHIFT")) a.fFlags |= FSHIFT;
      else if (lx.AcceptWord("CONTROL")) a.fFlags |= FCONTROL;
      else if (lx.AcceptWord("ALT")) a.fFlags |= FALT;
      else return fail("unknown accelerator option");
    }
    // The virtual key code of a letter is its capital, so "n" with VIRTKEY becomes 78, the code of
    // N; without VIRTKEY it stays 110. This needs the finished flags, hence its place after the
    // loop.
    if ((a.fFlags & FVIRTKEY) && fromString && keyText.size() == 1)
      key = std::toupper(static_cast<unsigned char>(keyText[0]));
    a.key = static_cast<WORD>(key);
    a.cmd = static_cast<WORD>(cmd);
    out->push_back(a);
  }
  lx.Take();
  // Taking END already reads the token after it, so an unterminated string there is recorded
  // although each entry parsed; this check turns it into a failure.
  if (!lx.error().empty()) {
    if (error) *error = lx.error();
    return false;
  }
  return true;
}

// Reads the position, then the header options, then one control per statement. *out is reset first
// and filled as the parsing goes, so after a failure it holds a partial template and the result
// must be checked before use.
bool ParseDialogTemplate(const std::string& text, DialogTemplate* out, std::string* error) {
  Lexer lx(text);
  *out = DialogTemplate{};
  auto fail = [&](const char* what) {
    lx.Fail(what);
    if (error) *error = lx.error();
    return false;
  };
  auto check = [&](bool ok) {
    if (!ok && error) *error = lx.error();
    return ok;
  };
  if (lx.AcceptWord("DIALOG")) {
    const Token& t = lx.Peek();
    if (t.kind == Tok::Word || t.kind == Tok::String) lx.Take();
    else if (t.kind == Tok::Number) {
      // A number followed by a number is the name then the x position.
      Token name = lx.Take();
      // With 2000 10, 10, 200, 120 the token now current is 10, so 2000 was the name and all four
      // numbers are still to come. With 10, 10, 200, 120 it is a comma, so 10 was x and three
      // numbers are left.
      if (lx.IsPunct(',')) {
        // There was no name: what we took is x.
        out->x = static_cast<int>(name.number);
        lx.Take();
        if (!check(Int(lx, &out->y) && Comma(lx) && Int(lx, &out->cx) && Comma(lx) &&
                   Int(lx, &out->cy)))
          return false;
        // Skips the reading of x below. C++ does not let a goto jump forward past an initialised
        // variable into its scope, so declare none between here and the label.
        goto options;
      }
    }
  }
  if (!check(Int(lx, &out->x) && Comma(lx) && Int(lx, &out->y) && Comma(lx) &&
             Int(lx, &out->cx) && Comma(lx) && Int(lx, &out->cy)))
    return false;
options:
  out->style = WS_POPUP | WS_BORDER | WS_SYSMENU;
  for (;;) {
    // STYLE starts from 0 and replaces the default whole, while CAPTION and FONT add their bit to
    // the style read so far; STYLE therefore comes before them.
    if (lx.AcceptWord("STYLE")) {
      if (!check(Styles(lx, 0, &out->style))) return false;
    } else if (lx.AcceptWord("EXSTYLE")) {
      if (!check(Styles(lx, 0, &out->exStyle))) return false;
    } else if (lx.AcceptWord("CAPTION")) {
      if (lx.Peek().kind != Tok::String) return fail("caption text expected");
      out->caption = lx.Take().text;
      out->style |= WS_CAPTION;
    } else if (lx.AcceptWord("FONT")) {
      if (!check(Int(lx, &out->pointSize) && Comma(lx))) return false;
      if (lx.Peek().kind != Tok::String) return fail("font face expected");
      out->faceName = lx.Take().text;
      out->style |= DS_SETFONT;
    } else if (lx.AcceptWord("MENU")) {
      out->menu = lx.Take().text;
    } else if (lx.AcceptWord("CLASS")) {
      out->className = lx.Take().text;
    } else {
      break;
    }
  }
  if (!lx.IsBegin()) return fail("BEGIN expected");
  lx.Take();
  while (!lx.IsEndBlock()) {
    if (lx.Peek().kind == Tok::End) return fail("END expected");
    DialogItemTemplate item;
    const Token& kw = lx.Peek();
    if (kw.kind != Tok::Word) return fail("a control statement expected");
    // kw refers to the lexer's current token, so its text is copied before Take moves on.
    std::string k = kw.text;
    for (auto& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    lx.Take();
    // One short statement: the class it creates and the style it starts from. hasText is false for
    // EDITTEXT, LISTBOX, COMBOBOX and SCROLLBAR, whose statements go straight to the id.
    struct Short {
      const char* keyword;
      const char* cls;
      DWORD style;
      bool hasText;
    };
    static const Short shorts[] = {
        {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, true},
        {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, true},
        {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, true},
        {"ICON", "STATIC", SS_ICON, true},
        {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, true},
        {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
        {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, true},
        {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, true},
        {"STATE3", "BUTTON", BS_3STATE | WS_TABSTOP, true},
        {"AUTO3STATE", "BUTTON", BS_AUTO3STATE | WS_TABSTOP, true},
        {"RADIOBUTTON", "BUTTON", BS_RADIOBUTTON, true},
        {"AUTORADIOBUTTON", "BUTTON", BS_AUTORADIOBUTTON, true},
        {"GROUPBOX", "BUTTON", BS_GROUPBOX, true},
        {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
        {"LISTBOX", "LISTBOX", LBS_NOTIFY | WS_BORDER, false},
        {"COMBOBOX", "COMBOBOX", CBS_SIMPLE | WS_TABSTOP, false},
        {"SCROLLBAR", "SCROLLBAR", SBS_HORZ, false},
    };
    DWORD base = WS_CHILD | WS_VISIBLE;
    // CONTROL names its class and style itself, in the order text, id, class, style, position,
    // size. The style starts from child and visible, so NOT WS_VISIBLE creates the control hidden.
    if (k == "CONTROL") {
      if (lx.Peek().kind != Tok::String && lx.Peek().kind != Tok::Number)
        return fail("control text expected");
      Token t = lx.Take();
      // A number in place of the text becomes # and its decimal value, so 0x100 is stored as
      // "#256".
      item.text = t.kind == Tok::String ? t.text : "#" + std::to_string(t.number);
      if (!check(Comma(lx) && Int(lx, &item.id) && Comma(lx))) return false;
      Token cls = lx.Take();
      if (cls.kind != Tok::String && cls.kind != Tok::Word) return fail("class name expected");
      item.className = cls.text;
      if (!check(Comma(lx) && Styles(lx, base, &item.style) && Comma(lx) && Int(lx, &item.x) &&
                 Comma(lx) && Int(lx, &item.y) && Comma(lx) && Int(lx, &item.cx) && Comma(lx) &&
                 Int(lx, &item.cy)))
        return false;
      if (lx.Accept(',') && !check(Styles(lx, 0, &item.exStyle))) return false;
    } else {
      const Short* s = nullptr;
      for (auto& cand : shorts)
        if (k == cand.keyword) s = &cand;
      // The temporary string lives until the end of the full expression, and Fail copies it, so
      // the pointer holds for the whole call.
      if (!s) return fail(("unknown control statement " + k).c_str());
      if (s->hasText) {
        if (lx.Peek().kind != Tok::String && lx.Peek().kind != Tok::Number && lx.Peek().kind != Tok::Word)
          return fail("control text expected");
        Token t = lx.Take();
        item.text = t.kind == Tok::Number ? "#" + std::to_string(t.number) : t.text;
        if (!check(Comma(lx))) return false;
      }
      item.className = s->cls;
      if (!check(Int(lx, &item.id) && Comma(lx) && Int(lx, &item.x) && Comma(lx) &&
                 Int(lx, &item.y) && Comma(lx) && Int(lx, &item.cx) && Comma(lx) &&
                 Int(lx, &item.cy)))
        return false;
      item.style = base | s->style;
      if (lx.Accept(',')) {
        // A combo box kind is a number in the two low bits, not a flag: ORing CBS_DROPDOWN (2)
        // into the default CBS_SIMPLE (1) would give 3, which is CBS_DROPDOWNLIST. The old kind is
        // cleared first for that reason.
        DWORD added, removed;
        if (!check(StyleTerms(lx, &added, &removed))) return false;
        // A combo box's kind given explicitly replaces the default kind.
        if (std::string(s->cls) == "COMBOBOX" && (added & 0x3)) item.style &= ~static_cast<DWORD>(0x3);
        // Removing comes first, so a bit both named and negated ends up set. An EDITTEXT starts at
        // 0x50810000; NOT WS_BORDER | ES_AUTOHSCROLL takes off 0x00800000 and adds 0x80, giving
        // 0x50010080.
        item.style = (item.style & ~removed) | added;
        if (lx.Accept(',') && !check(Styles(lx, 0, &item.exStyle))) return false;
      }
    }
    // Built-in class names match without regard to case: "ListBox" is stored as "LISTBOX", while a
    // program's own class keeps its spelling.
    std::string upper = item.className;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* builtins[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR"};
    for (const char* b : builtins)
      if (upper == b) item.className = upper;
    out->items.push_back(std::move(item));
  }
  lx.Take();
  if (!lx.error().empty()) {
    if (error) *error = lx.error();
    return false;
  }
  return true;
}

}  // namespace win::detail
