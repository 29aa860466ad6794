#pragma once
// The setters of published properties: a value equal to the stored one
// changes nothing (no repaint, no undo step); another is stored and the
// caller repaints.

// Stores v in field; false, leaving field alone, when it already holds v.
template <class Field, class Value>
bool assignChanged(Field &field, const Value &v)
{
    if (field == v)
        return false;
    field = v;
    return true;
}
