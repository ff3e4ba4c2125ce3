// Vertex skinning: up to four bones per vertex from the renderer's palette, where each bone's
// matrix takes the bind-pose mesh to the world (the bone's world matrix times its bind pose).
// A bone is the three top rows of its matrix (the fourth is 0 0 0 1): 256 bones in 12 KB, within
// the 16 KB uniform block every GLES 3.0 device offers.
layout(location = 4) in uvec4 a_joints;
layout(location = 5) in vec4 a_weights;
layout(std140) uniform Bones {
    vec4 u_boneRows[768];
};


// The blended matrix of the bones that move this vertex. They come first; SKINNED_ONE_BONE and
// SKINNED_TWO_BONES blend only as many as the mesh's vertices use.
mat4 skinMatrix() {
    uint b = 3u * a_joints.x;
    vec4 r0 = u_boneRows[b] * a_weights.x, r1 = u_boneRows[b + 1u] * a_weights.x, r2 = u_boneRows[b + 2u] * a_weights.x;
#if !defined(SKINNED_ONE_BONE)
    b = 3u * a_joints.y;
    r0 += u_boneRows[b] * a_weights.y, r1 += u_boneRows[b + 1u] * a_weights.y, r2 += u_boneRows[b + 2u] * a_weights.y;
#if !defined(SKINNED_TWO_BONES)
    b = 3u * a_joints.z;
    r0 += u_boneRows[b] * a_weights.z, r1 += u_boneRows[b + 1u] * a_weights.z, r2 += u_boneRows[b + 2u] * a_weights.z;
    b = 3u * a_joints.w;
    r0 += u_boneRows[b] * a_weights.w, r1 += u_boneRows[b + 1u] * a_weights.w, r2 += u_boneRows[b + 2u] * a_weights.w;
#endif
#endif
    return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0)));
}
