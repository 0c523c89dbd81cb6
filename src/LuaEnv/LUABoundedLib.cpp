/*
 * Runs Lua's string searches, string.rep, table.move and xpcall as C functions; the pattern
 * matcher and the move loops count their steps and look at the run's deadline as they go. The
 * search functions put subject and pattern into a TMatchState, and Match walks both, re-entering
 * itself through the expand and capture helpers, where a null result means no match and lets the
 * caller backtrack. Captures live in that shared state, are cleared before each start position and
 * become Lua values only after a match. OpenBoundedLibraryFunctions overwrites fields of the
 * existing library tables, so the standard libraries must be opened before it is called.
 */
#include "LuaEnv/LUABoundedLib.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include <lua.hpp>

namespace Luaenv_ns {

namespace {

// Steps of a C loop between two looks at the clock.
constexpr unsigned kStepsPerCheck = 1024;

// A loop's step counter that asks for the deadline every kStepsPerCheck steps.
struct TStepCounter {
  lua_State* L;
  unsigned steps = 0;
  // The clock is looked at on step 1024, then 2048, and so on. Wrapping to 0 keeps this rhythm,
  // because the range of unsigned is a power of two.
  void Step() {
    if (++steps % kStepsPerCheck == 0) CheckLUADeadline(L);
  }
};

// ---- pattern matching: the Lua 5.3 pattern language, with a step count ----

constexpr char kEsc = '%';
// A closing parenthesis is not listed, so string.find takes the pattern ")" as plain text, while
// string.match hands it to Match, which raises "invalid pattern capture".
constexpr const char* kSpecials = "^$*+?.([%-";
// Limits nested Match calls and so the C stack: the 200th nested call still runs, the 201st raises
// an error. Plain characters loop inside one call and use no depth.
constexpr int kMaxMatchDepth = 200;
constexpr int kMaxCaptures = 32;
// Both markers are negative so that they cannot collide with a real capture length, which is zero
// or more.
constexpr std::ptrdiff_t kCapUnfinished = -1;
constexpr std::ptrdiff_t kCapPosition = -2;

// State shared by all nested calls of one match. The pointers borrow the memory of Lua strings,
// which must stay reachable while the state is in use. Only capture entries below level are valid.
struct TMatchState {
  const char* srcInit;
  const char* srcEnd;
  const char* pEnd;
  lua_State* L;
  TStepCounter* counter;
  int matchDepth;
  unsigned char level;
  struct {
    const char* init;
    std::ptrdiff_t len;
  } capture[kMaxCaptures];
};

// The ctype functions and the range compares need values from 0 to 255; a plain char may be
// negative for bytes from 128 up.
inline unsigned char UChar(char c) { return static_cast<unsigned char>(c); }

// Takes the digit character, not a number: '1' becomes index 0, while '0' becomes -1 and raises
// the error. A capture that is still open cannot be referred to either.
int CheckCapture(TMatchState* ms, int l) {
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == kCapUnfinished)
    return luaL_error(ms->L, "invalid capture index %%%d", l + 1);
  return l;
}

// Searches from the newest capture down, so a closing parenthesis pairs with the innermost one
// still open.
int CaptureToClose(TMatchState* ms) {
  int level = ms->level;
  for (level--; level >= 0; level--)
    if (ms->capture[level].len == kCapUnfinished) return level;
  return luaL_error(ms->L, "invalid pattern capture");
}

// Returns the place just behind one single-character item, where a repeat sign may stand. For
// "[a-z]+" that is the '+'. Reading at pEnd is allowed because Lua ends its strings with a zero
// byte.
const char* ClassEnd(TMatchState* ms, const char* p) {
  switch (*p++) {
    case kEsc:
      if (p == ms->pEnd) luaL_error(ms->L, "malformed pattern (ends with '%%')");
      return p + 1;
    case '[':
      if (*p == '^') p++;
      // The body runs once before the test for ']', so a ']' in first place is a member of the
      // set: "[]]" holds just that character.
      do {
        if (p == ms->pEnd) luaL_error(ms->L, "malformed pattern (missing ']')");
        if (*(p++) == kEsc && p < ms->pEnd) p++;
      } while (*p != ']');
      return p + 1;
    default: return p;
  }
}

bool MatchClass(int c, int cl) {
  bool res;
  switch (std::tolower(cl)) {
    case 'a': res = std::isalpha(c); break;
    case 'c': res = std::iscntrl(c); break;
    case 'd': res = std::isdigit(c); break;
    case 'g': res = std::isgraph(c); break;
    case 'l': res = std::islower(c); break;
    case 'p': res = std::ispunct(c); break;
    case 's': res = std::isspace(c); break;
    case 'u': res = std::isupper(c); break;
    case 'w': res = std::isalnum(c); break;
    case 'x': res = std::isxdigit(c); break;
    case 'z': res = (c == 0); break;
    default: return cl == c;
  }
  // An upper-case class letter inverts its class: 'D' accepts whatever 'd' refuses. Letters that
  // name no class returned above and stand for themselves.
  return std::isupper(cl) ? !res : res;
}

// Expects p on the '[' and ec on the closing ']', which is why callers pass ep - 1.
bool MatchBracketClass(int c, const char* p, const char* ec) {
  bool sig = true;
  if (*(p + 1) == '^') {
    sig = false;
    p++;
  }
  while (++p < ec) {
    if (*p == kEsc) {
      p++;
      if (MatchClass(c, UChar(*p))) return sig;
    } else if (*(p + 1) == '-' && (p + 2 < ec)) {
      // A '-' makes a range only with a character behind it inside the set. In "[a-]" the place p
      // + 2 is already ec, so 'a' and '-' are both plain members.
      p += 2;
      if (UChar(*(p - 2)) <= c && c <= UChar(*p)) return sig;
    } else if (UChar(*p) == c) {
      return sig;
    }
  }
  return !sig;
}

bool SingleMatch(TMatchState* ms, const char* s, const char* p, const char* ep) {
  // At the end of the subject no item matches, not even '.', and this is what stops the loops of
  // MaxExpand and MinExpand.
  if (s >= ms->srcEnd) return false;
  const int c = UChar(*s);
  switch (*p) {
    case '.': return true;
    case kEsc: return MatchClass(c, UChar(*(p + 1)));
    case '[': return MatchBracketClass(c, p, ep - 1);
    default: return UChar(*p) == c;
  }
}

const char* Match(TMatchState* ms, const char* s, const char* p);

// Expects p on the two delimiters behind "%b". With "()" on "(a(b))c" the count goes 1, 2, 1, 0
// and the result points at the 'c'.
const char* MatchBalance(TMatchState* ms, const char* s, const char* p) {
  if (p >= ms->pEnd - 1) luaL_error(ms->L, "malformed pattern (missing arguments to '%%b')");
  if (*s != *p) return nullptr;
  const int b = *p;
  const int e = *(p + 1);
  int cont = 1;
  while (++s < ms->srcEnd) {
    ms->counter->Step();
    // The closing character is tested first, so with two equal delimiters the next occurrence
    // closes the run instead of nesting deeper.
    if (*s == e) {
      if (--cont == 0) return s + 1;
    } else if (*s == b) {
      cont++;
    }
  }
  return nullptr;
}

// Takes as many repeats as possible, then gives them back one at a time. For "a*ab" on "aab" it
// counts 2, fails to find "ab" at the end, and succeeds with 1.
const char* MaxExpand(TMatchState* ms, const char* s, const char* p, const char* ep) {
  std::ptrdiff_t i = 0;
  while (SingleMatch(ms, s + i, p, ep)) {
    ms->counter->Step();
    i++;
  }
  while (i >= 0) {
    const char* res = Match(ms, s + i, ep + 1);
    if (res) return res;
    i--;
  }
  return nullptr;
}

// Tries the rest of the pattern before taking another character, so the shortest repeat wins. It
// needs no Step of its own, since each round calls Match, which counts.
const char* MinExpand(TMatchState* ms, const char* s, const char* p, const char* ep) {
  for (;;) {
    const char* res = Match(ms, s, ep + 1);
    if (res != nullptr) return res;
    if (!SingleMatch(ms, s, p, ep)) return nullptr;
    s++;
  }
}

const char* StartCapture(TMatchState* ms, const char* s, const char* p, std::ptrdiff_t what) {
  const int level = ms->level;
  if (level >= kMaxCaptures) luaL_error(ms->L, "too many captures");
  ms->capture[level].init = s;
  ms->capture[level].len = what;
  ms->level = static_cast<unsigned char>(level + 1);
  const char* res = Match(ms, s, p);
  // The rest of the pattern failed, so the capture is withdrawn; otherwise the next alternative
  // would see one capture too many.
  if (res == nullptr) ms->level--;
  return res;
}

const char* EndCapture(TMatchState* ms, const char* s, const char* p) {
  const int l = CaptureToClose(ms);
  ms->capture[l].len = s - ms->capture[l].init;
  const char* res = Match(ms, s, p);
  // Reopens the capture, so that a longer or shorter try by the caller can close it at another
  // place.
  if (res == nullptr) ms->capture[l].len = kCapUnfinished;
  return res;
}

const char* MatchCapture(TMatchState* ms, const char* s, int l) {
  l = CheckCapture(ms, l);
  // A position capture has length -2, which turns into a huge size here, so a back reference to it
  // fails the length test and memcmp is not reached.
  const auto len = static_cast<std::size_t>(ms->capture[l].len);
  if (static_cast<std::size_t>(ms->srcEnd - s) >= len &&
      std::memcmp(ms->capture[l].init, s, len) == 0)
    return s + len;
  return nullptr;
}

// Returns the end of the match, or null. Simple items advance s and p and go round the loop with
// again set; items that need backtracking call Match for the rest of the pattern and finish with
// its result.
const char* Match(TMatchState* ms, const char* s, const char* p) {
  if (ms->matchDepth-- == 0) luaL_error(ms->L, "pattern too complex");
  for (;;) {
    // Every step of the matcher counts, so that backtracking ends at the deadline.
    ms->counter->Step();
    if (p == ms->pEnd) break;
    bool again = false;
    switch (*p) {
      case '(':
        if (*(p + 1) == ')') s = StartCapture(ms, s, p + 2, kCapPosition);
        else s = StartCapture(ms, s, p + 1, kCapUnfinished);
        break;
      case ')': s = EndCapture(ms, s, p + 1); break;
      case '$':
        // The '$' is an anchor only as the last pattern character; elsewhere it is matched
        // literally.
        if ((p + 1) != ms->pEnd) goto dflt;
        s = (s == ms->srcEnd) ? s : nullptr;
        break;
      case kEsc:
        switch (*(p + 1)) {
          case 'b':
            s = MatchBalance(ms, s, p + 2);
            if (s != nullptr) {
              // Skips the four characters of "%bxy".
              p += 4;
              again = true;
            }
            break;
          case 'f': {
            p += 2;
            if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
            const char* ep = ClassEnd(ms, p);
            // The frontier treats both ends of the subject as a zero byte: before the first
            // character by this choice, at the end through the string's terminator. With "%f[%w]"
            // on "ab" it holds at 'a' but not at 'b', whose predecessor is in the set.
            const char previous = (s == ms->srcInit) ? '\0' : *(s - 1);
            if (!MatchBracketClass(UChar(previous), p, ep - 1) &&
                MatchBracketClass(UChar(*s), p, ep - 1)) {
              p = ep;
              again = true;
            } else {
              s = nullptr;
            }
            break;
          }
          case '0':
          case '1':
          case '2':
          case '3':
          case '4':
          case '5':
          case '6':
          case '7':
          case '8':
          case '9':
            s = MatchCapture(ms, s, UChar(*(p + 1)));
            if (s != nullptr) {
              p += 2;
              again = true;
            }
            break;
          default: goto dflt;
        }
        break;
      default:
      dflt: {
        const char* ep = ClassEnd(ms, p);
        if (!SingleMatch(ms, s, p, ep)) {
          // These three signs accept zero repeats, so a failed character only skips the item. A
          // '+' needs at least one and fails.
          if (*ep == '*' || *ep == '?' || *ep == '-') {
            p = ep + 1;
            again = true;
          } else {
            s = nullptr;
          }
        } else {
          switch (*ep) {
            case '?': {
              // Tries with the character first; only if the rest then fails is the item skipped,
              // without moving s.
              const char* res = Match(ms, s + 1, ep + 1);
              if (res != nullptr) {
                s = res;
              } else {
                p = ep + 1;
                again = true;
              }
              break;
            }
            // The first repeat is already matched, so expansion starts one character further on.
            case '+': s = MaxExpand(ms, s + 1, p, ep); break;
            case '*': s = MaxExpand(ms, s, p, ep); break;
            case '-': s = MinExpand(ms, s, p, ep); break;
            default:
              s++;
              p = ep;
              again = true;
          }
        }
        break;
      }
    }
    if (!again) break;
  }
  // Gives back the depth taken on entry, so the same state can serve the next start position.
  ms->matchDepth++;
  return s;
}

void PushOneCapture(TMatchState* ms, int i, const char* s, const char* e) {
  // With no captures at all, index 0 stands for the whole match; this also makes "%1" in a
  // replacement work without parentheses.
  if (i >= ms->level) {
    if (i == 0) lua_pushlstring(ms->L, s, static_cast<std::size_t>(e - s));
    else luaL_error(ms->L, "invalid capture index %%%d", i + 1);
    return;
  }
  const std::ptrdiff_t l = ms->capture[i].len;
  if (l == kCapUnfinished) luaL_error(ms->L, "unfinished capture");
  // Lua positions count from 1, so a position capture at the subject's start gives 1.
  if (l == kCapPosition) lua_pushinteger(ms->L, (ms->capture[i].init - ms->srcInit) + 1);
  else lua_pushlstring(ms->L, ms->capture[i].init, static_cast<std::size_t>(l));
}

// A null s, as passed by find, means that the whole match is not added when the pattern has no
// captures.
int PushCaptures(TMatchState* ms, const char* s, const char* e) {
  const int levels = (ms->level == 0 && s) ? 1 : ms->level;
  luaL_checkstack(ms->L, levels, "too many captures");
  for (int i = 0; i < levels; i++) PushOneCapture(ms, i, s, e);
  return levels;
}

// strpbrk stops at a zero byte, so the pattern is searched piece by piece, each restart going just
// past the zero.
bool NoSpecials(const char* p, std::size_t l) {
  std::size_t upto = 0;
  do {
    if (std::strpbrk(p + upto, kSpecials)) return false;
    upto += std::strlen(p + upto) + 1;
  } while (upto <= l);
  return true;
}

// Negative positions count from the end: with length 5, -1 gives 5 and -5 gives 1, while -6 gives
// 0, which the caller raises to 1.
lua_Integer PosRelative(lua_Integer pos, std::size_t len) {
  if (pos >= 0) return pos;
  // The unsigned subtraction yields the magnitude even for the smallest integer, whose signed
  // negation would overflow.
  if (0u - static_cast<std::size_t>(pos) > len) return 0;
  return static_cast<lua_Integer>(len) + pos + 1;
}

void PrepareState(TMatchState* ms, lua_State* L, TStepCounter* counter, const char* s,
                  std::size_t ls, const char* p, std::size_t lp) {
  ms->L = L;
  ms->counter = counter;
  ms->matchDepth = kMaxMatchDepth;
  ms->srcInit = s;
  ms->srcEnd = s + ls;
  ms->pEnd = p + lp;
}

// Must run before each Match: PrepareState does not set level, and captures of an earlier match
// would otherwise remain.
void ResetState(TMatchState* ms) { ms->level = 0; }

// A plain find in linear time (glibc's memmem), where a byte-by-byte compare at each place
// would take the product of both lengths.
const char* FindPlain(const char* s1, std::size_t l1, const char* s2, std::size_t l2) {
  if (l2 == 0) return s1;
  if (l2 > l1) return nullptr;
  return static_cast<const char*>(memmem(s1, l1, s2, l2));
}

int FindAux(lua_State* L, bool find) {
  std::size_t ls = 0;
  std::size_t lp = 0;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  lua_Integer init = PosRelative(luaL_optinteger(L, 3, 1), ls);
  if (init < 1) {
    // A start of length + 1 is still accepted below, since an empty match is possible there;
    // anything beyond gives nil.
    init = 1;
  } else if (init > static_cast<lua_Integer>(ls) + 1) {
    lua_pushnil(L);
    return 1;
  }
  // In "hello" a plain find for "l" has offset 2 and returns 3, 3; the end position is inclusive.
  if (find && (lua_toboolean(L, 4) || NoSpecials(p, lp))) {
    const char* s2 = FindPlain(s + init - 1, ls - static_cast<std::size_t>(init) + 1, p, lp);
    if (s2) {
      lua_pushinteger(L, (s2 - s) + 1);
      lua_pushinteger(L, static_cast<lua_Integer>((s2 - s) + static_cast<std::ptrdiff_t>(lp)));
      return 2;
    }
  } else {
    TStepCounter counter{L};
    TMatchState ms;
    const char* s1 = s + init - 1;
    const bool anchor = (*p == '^');
    if (anchor) {
      p++;
      lp--;
    }
    PrepareState(&ms, L, &counter, s, ls, p, lp);
    // The last start tried is the end of the subject itself, where a pattern such as "x*" can
    // still match emptily. An anchored pattern gets one try only.
    do {
      ResetState(&ms);
      if (const char* res = Match(&ms, s1, p)) {
        if (find) {
          lua_pushinteger(L, (s1 - s) + 1);
          lua_pushinteger(L, res - s);
          return PushCaptures(&ms, nullptr, nullptr) + 2;
        }
        return PushCaptures(&ms, s1, res);
      }
    } while (s1++ < ms.srcEnd && !anchor);
  }
  lua_pushnil(L);
  return 1;
}

int StrFind(lua_State* L) { return FindAux(L, true); }
int StrMatch(lua_State* L) { return FindAux(L, false); }

struct TGMatchState {
  const char* src;
  const char* p;
  const char* lastMatch;
  TMatchState ms;
};

// Continues from where the last match ended. Returning no values gives the for loop its nil and
// ends it.
int GMatchAux(lua_State* L) {
  auto* gm = static_cast<TGMatchState*>(lua_touserdata(L, lua_upvalueindex(3)));
  TStepCounter counter{L};
  // The state outlives the call, but the counter is local and the iterator may be called from
  // another coroutine, so both pointers are set anew each time.
  gm->ms.L = L;
  gm->ms.counter = &counter;
  for (const char* src = gm->src; src <= gm->ms.srcEnd; src++) {
    ResetState(&gm->ms);
    const char* e = Match(&gm->ms, src, gm->p);
    // Refuses a match that ends where the last one did. For "%w*" on "ab" the first call returns
    // "ab", and the empty match behind it is dropped.
    if (e != nullptr && e != gm->lastMatch) {
      gm->src = gm->lastMatch = e;
      return PushCaptures(&gm->ms, src, e);
    }
  }
  return 0;
}

int StrGMatch(lua_State* L) {
  std::size_t ls = 0;
  std::size_t lp = 0;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  // The string and the pattern stay on the closure, so that they are not collected.
  lua_settop(L, 2);
  auto* gm = static_cast<TGMatchState*>(lua_newuserdata(L, sizeof(TGMatchState)));
  // A leading '^' is not stripped as in match and gsub, so Match compares it as an ordinary
  // character.
  PrepareState(&gm->ms, L, nullptr, s, ls, p, lp);
  gm->src = s;
  gm->p = p;
  gm->lastMatch = nullptr;
  lua_pushcclosure(L, &GMatchAux, 3);
  return 1;
}

// Expands the replacement text: "%0" is the whole match, "%1" to "%9" are captures, "%%" is a
// percent sign, and other escapes raise an error.
void AddString(TMatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
  std::size_t l = 0;
  lua_State* L = ms->L;
  const char* news = lua_tolstring(L, 3, &l);
  for (std::size_t i = 0; i < l; i++) {
    if (news[i] != kEsc) {
      luaL_addchar(b, news[i]);
      continue;
    }
    i++;
    if (!std::isdigit(UChar(news[i]))) {
      if (news[i] != kEsc) luaL_error(L, "invalid use of '%c' in replacement string", kEsc);
      luaL_addchar(b, news[i]);
    } else if (news[i] == '0') {
      luaL_addlstring(b, s, static_cast<std::size_t>(e - s));
    } else {
      PushOneCapture(ms, news[i] - '1', s, e);
      // A position capture is a number, so it is turned into a string, and the original removed,
      // before it goes into the buffer.
      luaL_tolstring(L, -1, nullptr);
      lua_remove(L, -2);
      luaL_addvalue(b);
    }
  }
}

// The buffer may keep its own item on the stack, so the replacement is addressed by its fixed
// index 3, and exactly one value may be on top when luaL_addvalue takes it.
void AddValue(TMatchState* ms, luaL_Buffer* b, const char* s, const char* e, int tr) {
  lua_State* L = ms->L;
  switch (tr) {
    case LUA_TFUNCTION: {
      lua_pushvalue(L, 3);
      const int n = PushCaptures(ms, s, e);
      lua_call(L, n, 1);
      break;
    }
    case LUA_TTABLE:
      PushOneCapture(ms, 0, s, e);
      lua_gettable(L, 3);
      break;
    default: AddString(ms, b, s, e); return;
  }
  // A nil or false result from the function or table keeps the matched text unchanged; the match
  // still counts.
  if (!lua_toboolean(L, -1)) {
    lua_pop(L, 1);
    lua_pushlstring(L, s, static_cast<std::size_t>(e - s));
  } else if (!lua_isstring(L, -1)) {
    luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    return;
  }
  luaL_addvalue(b);
}

int StrGSub(lua_State* L) {
  std::size_t srcl = 0;
  std::size_t lp = 0;
  const char* src = luaL_checklstring(L, 1, &srcl);
  const char* p = luaL_checklstring(L, 2, &lp);
  const char* lastMatch = nullptr;
  const int tr = lua_type(L, 3);
  // The default cannot cut anything off, since there is at most one match per position, the end
  // included: the empty pattern on "abc" matches 4 times.
  const lua_Integer maxS = luaL_optinteger(L, 4, static_cast<lua_Integer>(srcl) + 1);
  const bool anchor = (*p == '^');
  lua_Integer n = 0;
  luaL_argcheck(L,
                tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE,
                3, "string/function/table expected");
  TStepCounter counter{L};
  TMatchState ms;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  if (anchor) {
    p++;
    lp--;
  }
  PrepareState(&ms, L, &counter, src, srcl, p, lp);
  while (n < maxS) {
    ResetState(&ms);
    const char* e = Match(&ms, src, p);
    if (e != nullptr && e != lastMatch) {
      n++;
      AddValue(&ms, &b, src, e, tr);
      src = lastMatch = e;
    } else if (src < ms.srcEnd) {
      // No new match here, so one character is copied and the search moves on; this also
      // guarantees progress after an empty match.
      luaL_addchar(&b, *src++);
    } else {
      break;
    }
    if (anchor) break;
  }
  // Copies what lies behind the last match, or behind the place where the limit or the anchor
  // stopped the loop.
  luaL_addlstring(&b, src, static_cast<std::size_t>(ms.srcEnd - src));
  luaL_pushresult(&b);
  lua_pushinteger(L, n);
  return 2;
}

// ---- string.rep ----

// Empty pieces give an empty result however often they repeat; a result past the state's
// memory limit fails in its allocation.
int StrRep(lua_State* L) {
  std::size_t l = 0;
  std::size_t lsep = 0;
  const char* s = luaL_checklstring(L, 1, &l);
  const lua_Integer n = luaL_checkinteger(L, 2);
  const char* sep = luaL_optlstring(L, 3, "", &lsep);
  if (n <= 0 || (l == 0 && lsep == 0)) {
    lua_pushliteral(L, "");
    return 1;
  }
  const auto count = static_cast<std::size_t>(n);
  constexpr auto kMaxSize = static_cast<std::size_t>(LUA_MAXINTEGER);
  // Tests by division, because the product could overflow; the first half catches a wrapped sum of
  // the two lengths.
  if (l + lsep < l || l + lsep > kMaxSize / count)
    return luaL_error(L, "resulting string too large");
  const std::size_t total = count * l + (count - 1) * lsep;
  luaL_Buffer b;
  char* out = luaL_buffinitsize(L, &b, total);
  // One piece and its separator, then the written part doubled until the result is full.
  std::memcpy(out, s, l);
  std::size_t written = l;
  if (count > 1) {
    std::memcpy(out + l, sep, lsep);
    written += lsep;
  }
  while (written < total) {
    // Never copies more than is written, so source and target do not overlap. For "ab" three times
    // with ",", 3 bytes grow to 6, and the last chunk of 2 gives "ab,ab,ab" without a trailing
    // separator.
    const std::size_t chunk = written < total - written ? written : total - written;
    std::memcpy(out + written, out, chunk);
    written += chunk;
  }
  luaL_pushresultsize(&b, total);
  return 1;
}

// ---- table.move ----

constexpr int kTabRead = 1;
constexpr int kTabWrite = 2;

// Expects the metatable at -n once the key is pushed; the looked-up value replaces the key and
// stays for the caller to pop.
bool CheckField(lua_State* L, const char* key, int n) {
  lua_pushstring(L, key);
  return lua_rawget(L, -n) != LUA_TNIL;
}

// Accepts a non-table only if its metatable has the metamethods needed for the access in what. n
// counts the stack items to pop, and the final luaL_checktype raises the usual type error.
void CheckTable(lua_State* L, int arg, int what) {
  if (lua_type(L, arg) == LUA_TTABLE) return;
  int n = 1;
  if (lua_getmetatable(L, arg) && (!(what & kTabRead) || CheckField(L, "__index", ++n)) &&
      (!(what & kTabWrite) || CheckField(L, "__newindex", ++n))) {
    lua_pop(L, n);
  } else {
    luaL_checktype(L, arg, LUA_TTABLE);
  }
}

int TableMove(lua_State* L) {
  const lua_Integer f = luaL_checkinteger(L, 2);
  const lua_Integer e = luaL_checkinteger(L, 3);
  const lua_Integer t = luaL_checkinteger(L, 4);
  const int tt = !lua_isnoneornil(L, 5) ? 5 : 1;
  CheckTable(L, 1, kTabRead);
  CheckTable(L, tt, kTabWrite);
  if (e >= f) {
    // Keeps e - f + 1 from overflowing, which can happen only when f is zero or negative.
    luaL_argcheck(L, f > 0 || e < LUA_MAXINTEGER + f, 3, "too many elements to move");
    const lua_Integer n = e - f + 1;
    luaL_argcheck(L, t <= LUA_MAXINTEGER - n + 1, 4, "destination wrap around");
    TStepCounter counter{L};
    // Upward copying is right unless the target starts inside the source range of the same table.
    // Moving 1..3 to 2 upward would overwrite element 2 before it is read, so that case runs
    // downward.
    if (t > e || t <= f || (tt != 1 && !lua_compare(L, 1, tt, LUA_OPEQ))) {
      for (lua_Integer i = 0; i < n; i++) {
        counter.Step();
        lua_geti(L, 1, f + i);
        lua_seti(L, tt, t + i);
      }
    } else {
      for (lua_Integer i = n - 1; i >= 0; i--) {
        counter.Step();
        lua_geti(L, 1, f + i);
        lua_seti(L, tt, t + i);
      }
    }
  }
  lua_pushvalue(L, tt);
  return 1;
}

// ---- xpcall ----

// The message handler of a protected call: the script's handler, except for the time-out
// error, which is raised inside the hook, where the handler would run with hooks off.
int GuardedMessageHandler(lua_State* L) {
  if (HasLUARunTimedOut(L)) {
    lua_settop(L, 1);
    return 1;
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

// Serves both the direct return and the continuation after a yield. extra is the number of stack
// slots below the results, here the function and the handler.
int FinishProtectedCall(lua_State* L, int status, lua_KContext extra) {
  if (status != LUA_OK && status != LUA_YIELD) {
    lua_pushboolean(L, 0);
    lua_pushvalue(L, -2);
    return 2;
  }
  return lua_gettop(L) - static_cast<int>(extra);
}

int GuardedXPCall(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushvalue(L, 2);
  lua_pushcclosure(L, &GuardedMessageHandler, 1);
  // The wrapper takes the handler's slot 2, which lua_pcallk names as its message handler.
  lua_replace(L, 2);
  lua_pushboolean(L, 1);
  lua_pushvalue(L, 1);
  // Moves true and the function below the arguments, giving function, handler, true, function,
  // arguments. After success, everything from slot 3 up is the result, starting with true.
  lua_rotate(L, 3, 2);
  const int status = lua_pcallk(L, n - 2, LUA_MULTRET, 2, 2, &FinishProtectedCall);
  return FinishProtectedCall(L, status, 2);
}

// Does nothing if the library's global is not a table, so a state opened without that library is
// left as it is.
void SetField(lua_State* L, const char* library, const char* name, lua_CFunction function) {
  lua_getglobal(L, library);
  if (lua_istable(L, -1)) {
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
}

}  // namespace

// Method calls such as s:find() get these versions too, since the metatable of strings looks them
// up in the same string table.
void OpenBoundedLibraryFunctions(lua_State* L) {
  SetField(L, LUA_STRLIBNAME, "find", &StrFind);
  SetField(L, LUA_STRLIBNAME, "match", &StrMatch);
  SetField(L, LUA_STRLIBNAME, "gmatch", &StrGMatch);
  SetField(L, LUA_STRLIBNAME, "gsub", &StrGSub);
  SetField(L, LUA_STRLIBNAME, "rep", &StrRep);
  SetField(L, LUA_TABLIBNAME, "move", &TableMove);
  lua_pushcfunction(L, &GuardedXPCall);
  lua_setglobal(L, "xpcall");
}

}  // namespace Luaenv_ns
