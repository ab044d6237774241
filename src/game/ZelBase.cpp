/*
 * Creates and destroys the game object and opens its archives. Both allocations use nothrow new,
 * so running out of memory gives a null pointer and not an exception; without fade tables,
 * GetMulTable answers null.
 */
#include "game/ZelBase.h"

#include <new>

#include "game/GameSystems.h"
#include "graphics/Buffer.h"

namespace zel {

FrameProcFn FrameProc = nullptr;
int FramePhase = 0;

CZelBase::CZelBase() : m_pFadeTables(new (std::nothrow) FadeTables) {
  if (m_pFadeTables) BuildFadeTables(m_pFadeTables.get());
}

CZelBase::~CZelBase() {
  // A game that started and never ran its loop to the end still saves and frees.
  if (GameSystemsOwner() == this) Term();
  if (m_pScreenBuffer) {
    m_pScreenBuffer->Destroy();
    delete m_pScreenBuffer;
    m_pScreenBuffer = nullptr;
  }
}

// The result of Open is not passed on, so a non-null return does not mean success. The pointer is
// to a member: callers must not delete it.
CArc* CZelBase::OpenGrpArchive(const char* path, int queryDrive) {
  m_GrpArchive.Open(path, queryDrive);
  return &m_GrpArchive;
}

CArc* CZelBase::OpenScrArchive(const char* path, int queryDrive) {
  m_ScrArchive.Open(path, queryDrive);
  return &m_ScrArchive;
}

CArc* CZelBase::OpenVoiceArchive(const char* path, int queryDrive) {
  m_VoiceArchive.Open(path, queryDrive);
  return &m_VoiceArchive;
}

void CZelBase::CloseVoiceArchive() { m_VoiceArchive.Close(); }

void CZelBase::MoveCommentBoxForMenu(int) {}

CBuffer* CZelBase::NewScreenBuffer() { return new (std::nothrow) CBuffer; }

}  // namespace zel
