#pragma once

#include <Velmor3D/Export.h>
#include <VelmorUtils/Matrix.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/String.h>

#include <limits>
#include <typeinfo>
#include <vector>

namespace Velmor3D
{
// A named value a shader program hands to its stages, set from text.
class VELMOR3D_API UniformVariable
{
public:
    // The shapes; a shape and the element type together name the class.
    enum eTYPE
    {
        eOne = 0,
        eVec2 = 3,
        eVec3 = 4,
        eVec4 = 5,
        eMat2 = 8,
        eMat3 = 9,
        eMat4 = 10,
    };

    UniformVariable() = default;
    virtual ~UniformVariable();

    virtual int GetType() const = 0;
    // The element type, int or float.
    virtual const std::type_info& GetSubType() const = 0;
    // Stores the text whether or not it parses; a text that does not fit the shape leaves the value.
    virtual void SetValue(const Velmor::String& p_text) = 0;

    Velmor::String GetName() const { return m_name; }
    void SetName(const Velmor::String& p_name) { m_name = p_name; }
    Velmor::String GetStrValue() const { return m_strValue; }

protected:
    // The number a text reads as ("C" locale, 0 for no number), truncated toward zero for integers and
    // held to the range of T.
    template <typename T>
    static T _parse(const Velmor::String& p_text)
    {
        const double l_value = _parseNumber(p_text);
        if (!(l_value == l_value))
        {
            return T(0);
        }
        const double l_lowest = static_cast<double>(std::numeric_limits<T>::lowest());
        const double l_highest = static_cast<double>(std::numeric_limits<T>::max());
        return static_cast<T>(l_value < l_lowest ? l_lowest : (l_value > l_highest ? l_highest : l_value));
    }

    static double _parseNumber(const Velmor::String& p_text);

    Velmor::String m_name;
    Velmor::String m_strValue;
};

template <typename T>
class TUniformVariable : public UniformVariable
{
public:
    const std::type_info& GetSubType() const override { return typeid(T); }
};

template <typename T>
class OneUniformVariable : public TUniformVariable<T>
{
public:
    int GetType() const override { return UniformVariable::eOne; }

    void SetValue(const Velmor::String& p_text) override
    {
        this->m_strValue = p_text;
        m_value = UniformVariable::_parse<T>(p_text);
    }

    T GetValue() const { return m_value; }

private:
    T m_value = T(0);
};

template <typename T, size_t N>
class PointUniformVariable : public TUniformVariable<T>
{
public:
    int GetType() const override { return UniformVariable::eVec2 + int(N) - 2; }

    void SetValue(const Velmor::String& p_text) override
    {
        this->m_strValue = p_text;
        const std::vector<Velmor::String> l_pieces = p_text.Split(", \t", 10);
        if (l_pieces.size() != N)
        {
            return;
        }
        for (size_t i = 0; i < N; ++i)
        {
            m_value[i] = UniformVariable::_parse<T>(l_pieces[i]);
        }
    }

    const Velmor::Math::Point<T, N>& GetValue() const { return m_value; }

private:
    Velmor::Math::Point<T, N> m_value;
};

template <typename T, size_t N>
class MatrixUniformVariable : public TUniformVariable<T>
{
public:
    int GetType() const override { return UniformVariable::eMat2 + int(N) - 2; }

    // Rows separated by ';'; the rows before one that does not fit are already written.
    void SetValue(const Velmor::String& p_text) override
    {
        this->m_strValue = p_text;
        const std::vector<Velmor::String> l_rows = p_text.Split(";", 10);
        if (l_rows.size() != N)
        {
            return;
        }
        for (size_t i = 0; i < N; ++i)
        {
            const std::vector<Velmor::String> l_pieces = l_rows[i].Split(", \t", 10);
            if (l_pieces.size() != N)
            {
                return;
            }
            for (size_t j = 0; j < N; ++j)
            {
                m_value[i * N + j] = UniformVariable::_parse<T>(l_pieces[j]);
            }
        }
    }

    const Velmor::Math::Matrix<T, N, N>& GetValue() const { return m_value; }

private:
    Velmor::Math::Matrix<T, N, N> m_value;
};
} // namespace Velmor3D
