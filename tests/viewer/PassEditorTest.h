#pragma once

#include "PassPanel.h"
#include "ViewerFrameTest.h"

#include <Velmor3D/scene/Pass.h>
#include <VelmorUtils/SharedPtr.h>

#include <wx/combobox.h>

#include <string>
#include <vector>

class MaterialsFrame;
class MaterialsListView;

// The pass editor of the materials window over a scene of three drawn materials: Paint's one pass has
// colours inside and outside [0, 1], a texture base colour with its own alpha, shininess 12.75, two faces
// and alpha 0.2; Layers' pass has the three units checker.png, bricks.png (sphere map) and sky.png; Plain's
// pass has none. The log goes to "viewer.log" in the folder.
class PassEditorTest : public ViewerFrameTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the scene and its library afresh.
    void OpenPassScene();
    // Selects the material in the list as a click does; its pass 0 is then in the editor.
    void ShowMaterial(const std::string& p_name);
    // Pass 0 of that material.
    static Velmor::Templates::SharedPtr<Velmor3D::Pass> PassOf(const std::string& p_material);

    // The pass editor's control of that identifier and class; null when it has none.
    template <class T>
    T* Control(int p_id) const
    {
        return FindControl<T>(m_pPassPanel, p_id);
    }
    // Chooses p_label in the combo p_pCombo as the user does, and sends the combo's event.
    static void Choose(wxComboBox* p_pCombo, const wxString& p_label);
    void ChooseUnit(const wxString& p_label);
    void DeleteUnit();
    // The units of the material's pass 0, by their addresses.
    static std::vector<std::string> UnitAddresses(const std::string& p_material);
    std::vector<std::string> LogLines() const;

    MaterialsFrame* m_pWindow = nullptr;
    MaterialsListView* m_pList = nullptr;
    PassPanel* m_pPassPanel = nullptr;
};
