#include "dib/CDIBitmap.h"

#include "draw/CGraphicLoader.h"
#include "file/CFile.h"
#include "platform/display/DibSection.h"

CDIBitmap::CDIBitmap() = default;

CDIBitmap::~CDIBitmap()
{
    Release();
}

int CDIBitmap::Create(int width, int height, int bitCount)
{
    Release();
    m_hBitmap = platform::DibSection::Create(width, height, bitCount);
    if (!m_hBitmap) return 1;
    m_lpBits = m_hBitmap->Bits();
    m_nWidth = width;
    m_nHeight = height;
    m_nBpp = bitCount;
    m_hDC = m_hBitmap->GetDC();
    return 0;
}

int CDIBitmap::Load(const std::string& fileName, int bitCount)
{
    CFile file;
    file.Read(fileName); // a file that cannot be read stays empty; the loader refuses it
    Factory<CGraphicLoader>* factory = GraphicLoaderFactory().GetFactory();
    std::unique_ptr<CGraphicLoader> loader(factory ? factory->Create() : nullptr);
    if (!loader || loader->Load(&file) != 0) return 1;
    int width = 0;
    int height = 0;
    if (loader->GetSize(&width, &height) != 0) return 2;
    if (Create(width, height, bitCount) != 0) return 3;
    if (bitCount == 32 && loader->CopyTo32(reinterpret_cast<DWORD*>(m_lpBits), m_hBitmap->Pitch()) == 0)
        return 0;
    if (loader->Draw(m_hDC) != 0) return 4;
    return 0;
}

int CDIBitmap::GetSize(int* width, int* height)
{
    if (!m_hDC) return 1;
    *width = m_nWidth;
    *height = m_nHeight;
    return 0;
}

int CDIBitmap::Release()
{
    m_hDC = nullptr;
    m_hBitmap.reset();
    m_lpBits = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBpp = 0;
    return 0;
}
