#pragma once

#include <string>

// The scene the editor windows' tests open: Alpha a cube, Beta a mesh of three submeshes, Hollow an
// object without a mesh, all hung on one node.
inline const std::string c_windowsScene = R"(scene_node Holder
{
	position 0 0 -5
}

object Alpha
{
	parent Holder
	mesh
	{
		type cube 1 1 1
		material Red
	}
}

object Beta
{
	parent Holder
	mesh
	{
		type custom
		submesh
		{
			material Red
			vertex 0 0 0
			vertex 1 0 0
			vertex 0 1 0
			smoothing_group
			{
				face 0 1 2
			}
		}
		submesh
		{
			material Green
			vertex 0 0 0
			vertex 1 0 0
			vertex 0 1 0
			smoothing_group
			{
				face 0 1 2
			}
		}
		submesh
		{
			material Triple
			vertex 0 0 0
			vertex 1 0 0
			vertex 0 1 0
			smoothing_group
			{
				face 0 1 2
			}
		}
	}
}

object Hollow
{
	parent Holder
}
)";

// Red has one pass, Green two, Triple three; Bare none at all; Bright's colours go past [0, 1] both ways;
// Textured shows the image "checker.png" beside the library.
inline const std::string c_windowsMaterials = R"(material Red
{
	pass
	{
		ambient 0.5 0 0 1
		diffuse 1 0 0 1
	}
}

material Green
{
	pass
	{
		ambient 0 0.5 0 1
	}
	pass
	{
		ambient 0 0.25 0 1
	}
}

material Triple
{
	pass
	{
		ambient 0.1 0.1 0.1 1
	}
	pass
	{
		ambient 0.2 0.2 0.2 1
	}
	pass
	{
		ambient 0.3 0.3 0.3 1
	}
}

material Bare
{
}

material Bright
{
	pass
	{
		ambient 2 -1 0.25 1
	}
}

material Textured
{
	pass
	{
		ambient 1 1 0 1
		texture_unit
		{
			image checker.png
		}
	}
}
)";
