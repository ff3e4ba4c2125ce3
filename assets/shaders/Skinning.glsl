// Vertex skinning: up to four bones per vertex from the renderer's palette, where each bone's
// matrix takes the bind-pose mesh to the world (the bone's world matrix times its bind pose).
// 256 matrices are 16 KB, the uniform block size every GLES 3.0 device offers.
layout(location = 4) in uvec4 a_joints;
layout(location = 5) in vec4 a_weights;
layout(std140) uniform Bones {
    mat4 u_bones[256];
};

// The bones that move a vertex come first; SKINNED_ONE_BONE and SKINNED_TWO_BONES blend only
// as many as the mesh's vertices use.
mat4 skinMatrix() {
#if defined(SKINNED_ONE_BONE)
    return u_bones[a_joints.x] * a_weights.x;
#elif defined(SKINNED_TWO_BONES)
    return u_bones[a_joints.x] * a_weights.x + u_bones[a_joints.y] * a_weights.y;
#else
    return u_bones[a_joints.x] * a_weights.x + u_bones[a_joints.y] * a_weights.y +
           u_bones[a_joints.z] * a_weights.z + u_bones[a_joints.w] * a_weights.w;
#endif
}
