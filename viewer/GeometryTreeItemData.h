#pragma once

#include <Velmor3D/scene/Geometry.h>
#include <VelmorUtils/SharedPtr.h>

#include <wx/treebase.h>

// The geometry a geometries tree item stands for; the tree deletes it with its item.
class GeometryTreeItemData : public wxTreeItemData
{
public:
    explicit GeometryTreeItemData(Velmor::Templates::SharedPtr<Velmor3D::Geometry> p_pGeometry)
        : m_pGeometry(p_pGeometry)
    {
    }

    Velmor::Templates::SharedPtr<Velmor3D::Geometry> GetGeometry() const { return m_pGeometry; }

private:
    Velmor::Templates::SharedPtr<Velmor3D::Geometry> m_pGeometry;
};
