// The minimal game on the engine used by tests, tools, benchmarks and the touch demo.
#include "test_application.h"

#include "app_data.h"

namespace {
// The settings as a game keeps them: field by field.
class CTestAppData : public CBasicApplicationData {
public:
  int GetSerializeMethod() override { return 1; }
};
} // namespace

CTestApplication::CTestApplication() { LoadPicturesAsTheGame(); }

bool CTestApplication::CreateApplicationData() {
  m_pAppData = new CTestAppData();
  return true;
}

CommonString CTestApplication::GetImagesDirectory() {
  if (m_ImagesDirectory.Length() == 0) m_ImagesDirectory = GetModuleDirectory() + "images\\";
  return m_ImagesDirectory;
}

// Landscape keeps a 320-high (or 480-wide) logical screen and never switches 2x images on.
bool CTestApplication::SelectAndroidInGameResolution(int a, int b, int& w, int& h) {
  if (m_nIPhoneOrientation == 0) return CGameBase::SelectAndroidInGameResolution(a, b, w, h);
  return LandscapeLogicalScreen(a, b, w, h);
}
