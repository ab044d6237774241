#include "savedata/ReadMarks.h"

#include <cstdio>
#include <cstring>

#include "savedata/SaveFile.h"
#include "savedata/SaveWords.h"
#include "script/ScriptState.h"

namespace zel {
namespace {

const char kSaveFailed[] = "既読情報のセーブに失敗しました。";
const char kLoadFailed[] = "既読情報のロードに失敗しました。";
const char kSaveCaption[] = "確認";
const char kLoadCaption[] = "エラー";

// Beyond a hundred thousand keys a file is not one the program wrote.
constexpr size_t kMaxFileBytes = 16u << 20;

std::string ReadMarksPath(const char* programDir) { return SaveFolderFile(programDir, "readal.dat"); }

// A decoded file replaces the list; a damaged one leaves it.
bool TakeReadMarks(const BYTE* data, size_t size) {
  CScriptNode* list = nullptr;
  if (!DecodeReadMarks(data, size, &list)) return false;
  FreeNodeList(&ReadMarkList);
  ReadMarkList = list;
  RootScriptFrame.m_pReadMark = nullptr;  // it pointed into the old list
  return true;
}

}  // namespace

void MarkLineRead(const char* fileName, const char* section, const char* localLabel, int32_t line,
                  CScriptNode** cache) {
  char key[READ_MARK_KEY_MAX + 1];
  std::snprintf(key, sizeof key, "%.15s,%.31s,%.31s", fileName, section, localLabel);
  CScriptNode* mark = *cache;
  if (!mark || std::strcmp(mark->m_szName, key) != 0) {
    mark = FindNode(key, &ReadMarkList);
    if (!mark) {
      *cache = AppendNode(&ReadMarkList, key, NODE_INT, &line, nullptr);
      return;
    }
    *cache = mark;
  }
  if (NodeInt(mark) < line) SetNodeValue(mark, NODE_INT, &line);
}

void MarkCurrentLineRead() {
  MarkLineRead(RootScriptFrame.m_szFileName, CurrentSection, CurrentLocalLabel, RootScriptFrame.m_nLine,
               &RootScriptFrame.m_pReadMark);
}

std::vector<BYTE> EncodeReadMarks(const CScriptNode* list) {
  CSaveWordWriter w;
  for (const CScriptNode* node = list; node; node = node->m_pNext) {
    // An empty key would read back as the end of the list.
    if (node->m_cType != NODE_INT || !node->m_szName[0]) continue;
    w.PutString(node->m_szName);
    w.PutWord(DWORD(NODE_INT));
    w.PutInt(NodeInt(node));
  }
  w.PutWord(0);
  return w.Bytes();
}

bool DecodeReadMarks(const BYTE* data, size_t size, CScriptNode** list) {
  if (size == 0) return true;
  CSaveWordReader in(data, size);
  CScriptNode* last = nullptr;
  for (;;) {
    DWORD word;
    if (!in.PeekWord(&word)) break;
    if (word == 0) return true;
    char key[kNodeNameMax + 1];
    DWORD type;
    int32_t line;
    size_t length = 0;
    // An empty key could not be written back: no key the program makes is one.
    if (!in.GetString(key, sizeof key, &length) || length == 0 || !in.GetWord(&type) || !in.GetInt(&line))
      break;
    CScriptNode* node = AppendNodeAfter(list, last, key, NODE_INT, &line, nullptr);
    if (!node) break;
    last = node;
  }
  FreeNodeList(list);
  return false;
}

int SaveReadMarks(const char* programDir) {
  MarkCurrentLineRead();
  std::string path = ReadMarksPath(programDir);
  std::vector<BYTE> file = EncodeReadMarks(ReadMarkList);
  if (WriteSaveFile(path.c_str(), file.data(), file.size())) return 1;
  SaveDataMessage(kSaveFailed, kSaveCaption);
  return 0;
}

int LoadReadMarks(const char* programDir) {
  if (LoadWholeSaveFile(ReadMarksPath(programDir).c_str(), kMaxFileBytes, TakeReadMarks, nullptr, 0))
    return 1;
  SaveDataMessage(kLoadFailed, kLoadCaption);
  return 0;
}

}  // namespace zel
