/*
 * Forwards the engine's standing-character in and out events to the owning scenario draw as image
 * and slot numbers. Background, foreground and layer picture changes are accepted and ignored.
 */
#include "game/scenario/CMyScenarioDrawTransListener.h"

#include "game/scenario/CMyScenarioDraw.h"

void CMyScenarioDrawTransListener::OnBGChange(int*, CRootCounter*, int*) {}

void CMyScenarioDrawTransListener::OnFGChange(int*, CRootCounter*, int*) {}

void CMyScenarioDrawTransListener::OnLayerCGChange(int*, CRootCounter*, int*, int*) {}

void CMyScenarioDrawTransListener::OnStandCharaIn(int*, CRootCounter*, int* image, int* slot)
{
    // The event is dropped when there is no owner or when the image or slot pointer is null.
    if (m_lpOwner && image && slot) m_lpOwner->OnStandCharaIn(*image, *slot);
}

void CMyScenarioDrawTransListener::OnStandCharaOut(int*, CRootCounter*, int* image, int* slot)
{
    if (m_lpOwner && image && slot) m_lpOwner->OnStandCharaOut(*image, *slot);
}
