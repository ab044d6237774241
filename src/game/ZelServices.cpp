/*
 * Gives access to the name window and the two text cells, and adds separate helpers for writing a
 * picture file, drawing shadowed text and reaching script variables. Two sets of pointers are
 * kept: calls go through the registered set, while the owned set remembers what CreateZelNameParts
 * allocated, so objects registered by another caller are used but not deleted here. The forwarding
 * calls test their pointer first and can run before registration or after DestroyZelNameParts:
 * setters and drawing then do nothing, and sizes fall back to a default or 0.
 */
#include "game/ZelServices.h"

#include <cstdio>
#include <cstring>

#include "app/AppBase.h"
#include "app/CFileHandle.h"
#include "app/CFilePath.h"
#include "graphics/AntiFont.h"
#include "graphics/ImageDraw.h"
#include "graphics/VirtualScreen.h"
#include "platform/file.h"
#include "platform/handle.h"
#include "scene/MessageText.h"
#include "scene/NameWindow.h"
#include "scene/TextCells.h"
#include "script/ScriptNode.h"
#include "script/ScriptState.h"
#include "script/VariableCommands.h"

namespace zel {

namespace {

const char kCreateFailed[] = "出力ＢＭＰファイルの生成に失敗しました。";
const char kWriteFailed[] = "出力ＢＭＰファイルの書き込みに失敗しました。";

CNameWnd* g_nameWnd = nullptr;
CTextCell* g_msgCell = nullptr;
CTextCell* g_nameCell = nullptr;
// The ones CreateZelNameParts made.
CNameWnd* g_ownedNameWnd = nullptr;
CTextCell* g_ownedMsgCell = nullptr;
CTextCell* g_ownedNameCell = nullptr;

bool IsFolder(const char* path) {
  DWORD attributes = plat::GetFileAttributesA(path);
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so without the first
  // test a missing path would pass for a folder.
  return attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_DIRECTORY);
}

// Also true when the folder was already there. A plain file of that name gives false, since
// CreateDirectoryA cannot replace it.
bool MakeFolder(const char* path) {
  return IsFolder(path) || (plat::CreateDirectoryA(path, nullptr) && IsFolder(path));
}

}  // namespace

// Only the pointers change hands. The objects registered before are not deleted, and the new ones
// must outlive their registration.
void SetZelNameParts(CNameWnd* nameWnd, CTextCell* msgCell, CTextCell* nameCell) {
  g_nameWnd = nameWnd;
  g_msgCell = msgCell;
  g_nameCell = nameCell;
}

void CreateZelNameParts(HWND window) {
  // A repeated call frees the earlier set first; otherwise the owned pointers would be overwritten
  // and the old objects lost.
  DestroyZelNameParts();
  BYTE* pixels = vsGetBits(DisplayScreen);
  auto* nameWnd = new CNameWnd;
  nameWnd->Init(window, pixels, kScreenW, -kScreenH, 32);
  auto* msgCell = new CTextCell;
  msgCell->Init(window, pixels, kScreenW, -kScreenH, 32, "msgcell1.bmp");
  auto* nameCell = new CTextCell;
  nameCell->Init(window, pixels, kScreenW, -kScreenH, 32, "namecell1.bmp");
  g_ownedNameWnd = nameWnd;
  g_ownedMsgCell = msgCell;
  g_ownedNameCell = nameCell;
  SetZelNameParts(nameWnd, msgCell, nameCell);
}

void DestroyZelNameParts() {
  // Unregister only what is about to be deleted; an object that came from elsewhere stays
  // registered. This has to happen while the owned pointers still hold their addresses.
  if (g_nameWnd == g_ownedNameWnd) g_nameWnd = nullptr;
  if (g_msgCell == g_ownedMsgCell) g_msgCell = nullptr;
  if (g_nameCell == g_ownedNameCell) g_nameCell = nullptr;
  delete g_ownedNameWnd;
  delete g_ownedMsgCell;
  delete g_ownedNameCell;
  g_ownedNameWnd = nullptr;
  g_ownedMsgCell = nullptr;
  g_ownedNameCell = nullptr;
}

void SetNameWndTarget(BYTE* pixels, int width, int height, int bitCount) {
  if (g_nameWnd) g_nameWnd->SetTarget(pixels, width, height, bitCount);
}

void DrawNameWnd(int x, int y) {
  if (g_nameWnd) g_nameWnd->Draw(x, y);
}

int GetNameWndWidth() {
  return g_nameWnd && g_nameWnd->HasPicture() ? g_nameWnd->GetWidth() : kNameWndDefaultWidth;
}

int GetNameWndHeight() {
  return g_nameWnd && g_nameWnd->HasPicture() ? g_nameWnd->GetHeight() : kNameWndDefaultHeight;
}

void SetMsgCellTarget(BYTE* pixels, int width, int height, int bitCount) {
  if (g_msgCell) g_msgCell->SetTarget(pixels, width, height, bitCount);
}

int BltMsgCell(int x, int y, const RECT* rect, int alpha) {
  return g_msgCell ? g_msgCell->BltRect(x, y, rect, alpha) : 0;
}

int GetMsgCellWidth() { return g_msgCell ? g_msgCell->GetWidth() : 0; }
int GetMsgCellHeight() { return g_msgCell ? g_msgCell->GetHeight() : 0; }

void SetNameCellTarget(BYTE* pixels, int width, int height, int bitCount) {
  if (g_nameCell) g_nameCell->SetTarget(pixels, width, height, bitCount);
}

int BltNameCell(int x, int y, const RECT* rect, int alpha) {
  return g_nameCell ? g_nameCell->BltRect(x, y, rect, alpha) : 0;
}

int GetNameCellWidth() {
  // A registered cell may have no picture loaded, so the pointer alone is not enough. The last
  // fallback is 0, not the default size that GetNameWndWidth gives.
  if (g_nameCell && g_nameCell->IsLoaded()) return g_nameCell->GetWidth();
  return g_nameWnd && g_nameWnd->HasPicture() ? g_nameWnd->GetWidth() : 0;
}

int GetNameCellHeight() {
  if (g_nameCell && g_nameCell->IsLoaded()) return g_nameCell->GetHeight();
  return g_nameWnd && g_nameWnd->HasPicture() ? g_nameWnd->GetHeight() : 0;
}

int WriteBmpFile(const char* fileName, const BYTE* bytes, DWORD size) {
  char exe[260];
  plat::GetModuleFileNameA(nullptr, exe, sizeof exe);
  CFilePath folder(exe);
  folder.Split();
  // One level at a time, because CreateDirectoryA does not create missing parent folders.
  if (!folder.AppendDir("save") || !MakeFolder(folder.GetDir())) return 0;
  if (!folder.AppendDir("bmp") || !MakeFolder(folder.GetDir())) return 0;
  // Only the name and extension: a name with folders stays inside save\bmp.
  if (!folder.SetFileName(fileName) || !folder.GetFileName()[0]) return 0;
  const char* target = folder.c_str();
  // A file that is already there is kept, whether or not it can be read.
  if (plat::GetFileAttributesA(target) != plat::INVALID_FILE_ATTRIBUTES) return 1;
  // CREATE_NEW fails if the file has appeared since the test above, so even then nothing is
  // overwritten.
  HANDLE file = plat::CreateFileA(target, plat::GENERIC_WRITE, 0, nullptr, plat::CREATE_NEW, 0, nullptr);
  if (file == plat::INVALID_HANDLE_VALUE) {
    AppMessageBox(kCreateFailed, MB_OK);
    return 0;
  }
  DWORD done = 0;
  // Whatever a short write leaves over is offered again from done. A write that succeeds with 0
  // bytes must end the loop, or it could run forever.
  while (done < size) {
    DWORD wrote = 0;
    if (!plat::WriteFile(file, bytes + done, size - done, &wrote, nullptr) || wrote == 0) break;
    done += wrote;
  }
  // The file was opened without sharing, so DeleteFileA would fail while this handle is open.
  plat::CloseHandle(file);
  // A size of 0 skips the loop and counts as a failure, so the empty file is removed again.
  if (done < size || size == 0) {
    plat::DeleteFileA(target);
    AppMessageBox(kWriteFailed, MB_OK);
    return 0;
  }
  return 1;
}

void DrawShadowText(const char* text, int x, int y, int layer) {
  BYTE* pixels = LayerBits(layer);
  if (!pixels || !text) return;
  const int length = int(std::strlen(text));
  const int offset = ShadowOffset();
  // The shadow goes first so that the text drawn at x, y covers it where the two overlap.
  GetAntiFont()->DrawString(pixels, ShadowColor(), x + offset, y + offset, text, length);
  GetAntiFont()->DrawString(pixels, TextColor, x, y, text, length);
}

const char* FindScriptVar(const char* name, int listKind, int32_t* intOut) {
  if (intOut) *intOut = 0;
  CScriptNode* list = listKind == 1 ? GlobalVarList : ScriptVarList;
  for (CScriptNode* node = list; node; node = node->m_pNext) {
    if (!FaceNamesEqualIgnoringCase(node->m_szName, name)) continue;
    if (node->m_cType == NODE_STRING) return NodeText(node);
    if (node->m_cType == NODE_INT && intOut) *intOut = NodeInt(node);
    // The first node with a matching name ends the search, whatever its type; a later node of the
    // same name is not reached.
    return nullptr;
  }
  return nullptr;
}

void SetMode01Var(int mode01) {
  char text[48];
  std::snprintf(text, sizeof text, "(%%Mode01, %d)", mode01);
  // For mode01 = 1 the text is "(%Mode01, 1)", and the command gets "%Mode01, 1)", without the
  // opening bracket.
  GlobalCommand(text + 1);
}

int IsReadMarkSaveOff() { return 0; }

}  // namespace zel
