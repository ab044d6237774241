#include "savedata/GlobalVars.h"

#include <cstring>

#include "savedata/SaveFile.h"
#include "savedata/SaveWords.h"
#include "script/ScriptState.h"

namespace zel {
namespace {

const char kSaveFailed[] = "グローバル変数のセーブに失敗しました。";
const char kLoadFailed[] = "グローバル変数のロードに失敗しました。";
const char kSaveCaption[] = "確認";
const char kLoadCaption[] = "エラー";

constexpr DWORD kEndWord = SaveTag("RF");
// The program's lists are a few kilobytes; a file far beyond that is not one.
constexpr size_t kMaxFileBytes = 16u << 20;

std::string GlobalVarsPath(const char* programDir) { return SaveFolderFile(programDir, "global.dat"); }

// Whether the name can be stored: a name opening with the bytes that scramble
// to "RF" and two zeros would read back as the end of the file.
bool StorableName(const char* name) {
  return !(name[0] == ('R' ^ VAR_NAME_MASK) && name[1] == ('F' ^ VAR_NAME_MASK) &&
           BYTE(name[2]) == VAR_NAME_MASK && BYTE(name[3]) == VAR_NAME_MASK);
}

// A decoded file replaces the list; a damaged one leaves it.
bool TakeGlobalVars(const BYTE* data, size_t size) {
  CScriptNode* list = nullptr;
  if (!DecodeGlobalVars(data, size, &list)) return false;
  FreeNodeList(&GlobalVarList);
  GlobalVarList = list;
  return true;
}

}  // namespace

size_t ScrambleVarName(const char* name, BYTE* out) {
  size_t length = strnlen(name, kNodeNameMax);
  for (size_t i = 0; i < length; ++i) out[i] = BYTE(name[i]) ^ VAR_NAME_MASK;
  out[length] = VAR_NAME_MARK;
  return length;
}

int UnscrambleVarName(const BYTE* in, size_t available, char* out) {
  size_t limit = available < size_t(kNodeNameMax) + 1 ? available : size_t(kNodeNameMax) + 1;
  const void* mark = std::memchr(in, VAR_NAME_MARK, limit);
  if (!mark) return -1;
  size_t length = size_t(static_cast<const BYTE*>(mark) - in);
  for (size_t i = 0; i < length; ++i) out[i] = char(in[i] ^ VAR_NAME_MASK);
  out[length] = 0;
  return int(length);
}

std::vector<BYTE> EncodeGlobalVars(const CScriptNode* list) {
  CSaveWordWriter w;
  for (const CScriptNode* node = list; node; node = node->m_pNext) {
    if (!StorableName(node->m_szName)) continue;
    BYTE name[VAR_NAME_BUFFER] = {};
    size_t length = ScrambleVarName(node->m_szName, name);
    // The scrambled name and its mark as a string field: (L + 5) / 4 words.
    w.PutString(reinterpret_cast<const char*>(name), length + 1);
    w.PutWord(DWORD(int32_t(node->m_cType)));
    switch (node->m_cType) {
      case NODE_INT:
      case NODE_FLOAT:
        w.PutWord(NodeWord(node));
        break;
      case NODE_STRING:
        w.PutString(NodeText(node));
        break;
      default:
        break;
    }
  }
  w.PutWord(kEndWord);
  return w.Bytes();
}

bool DecodeGlobalVars(const BYTE* data, size_t size, CScriptNode** list) {
  CSaveWordReader in(data, size);
  CScriptNode* last = nullptr;
  bool ok = false;
  for (;;) {
    DWORD word;
    if (!in.PeekWord(&word)) break;
    if (word == kEndWord) {
      ok = true;
      break;
    }
    char name[VAR_NAME_BUFFER];
    int length = UnscrambleVarName(in.Here(), in.Remaining(), name);
    DWORD type;
    if (length < 0 || !in.Skip((size_t(length) + 5) / 4) || !in.GetWord(&type)) break;
    char kind = char(type & 0xFF);
    CScriptNode* node = nullptr;
    if (kind == NODE_INT || kind == NODE_FLOAT) {
      DWORD value;
      if (!in.GetWord(&value)) break;
      node = AppendNodeAfter(list, last, name, kind, &value, nullptr);
    } else if (kind == NODE_STRING) {
      std::string text;
      if (!in.GetString(&text, in.Remaining())) break;
      node = AppendNodeAfter(list, last, name, kind, text.c_str(), nullptr);
    } else {
      continue;  // a type without a value: nothing to keep
    }
    if (!node) break;
    last = node;
  }
  if (!ok) FreeNodeList(list);
  return ok;
}

int SaveGlobalVars(const char* programDir) {
  std::string path = GlobalVarsPath(programDir);
  std::vector<BYTE> file = EncodeGlobalVars(GlobalVarList);
  if (WriteSaveFile(path.c_str(), file.data(), file.size())) return 1;
  SaveDataMessage(kSaveFailed, kSaveCaption);
  return 0;
}

int LoadGlobalVars(const char* programDir) {
  BYTE end[SAVE_WORD_BYTES];
  StoreLe32(end, kEndWord);
  if (LoadWholeSaveFile(GlobalVarsPath(programDir).c_str(), kMaxFileBytes, TakeGlobalVars, end, sizeof end))
    return 1;
  SaveDataMessage(kLoadFailed, kLoadCaption);
  return 0;
}

}  // namespace zel
