! The GARCH-M objective of garch_persistent.py in Fortran, for speed: the same
! transcription line for line (the script checks that both give the same values).
! Built and loaded by the script:  gfortran -O2 -shared -fPIC -o <lib> garch_persistent_filter.f90
module garch_persistent_filter
  use, intrinsic :: iso_c_binding
  use, intrinsic :: ieee_arithmetic
  implicit none
contains
  function objective(p, y, n, stoch, ser) result(fobj) bind(c, name="objective")
    real(c_double), intent(in) :: p(*), y(*)
    integer(c_int), value, intent(in) :: n, stoch
    real(c_double), value, intent(in) :: ser
    real(c_double) :: fobj
    real(c_double), parameter :: penalty = 5.0d7
    real(c_double) :: u0, start_factor, vfloor, limit
    real(c_double) :: c0, c1, c2, q, delta, b, h, pv, u, hp, yt, e, pp, g, f, s, l, s2
    integer :: v, t, t0, m

    u0 = real(1.0e-7, c_double)
    start_factor = real(0.01, c_double)
    vfloor = real(1.0e-9, c_double)
    limit = real(9.0e15, c_double)
    c0 = p(1) * p(1)
    c1 = p(2) * p(2)
    c2 = p(3) * p(3)
    fobj = penalty
    if (c1 + c2 >= 1.0d0) return
    v = 0
    q = 0.0d0
    if (stoch /= 0) then
      v = 1
      q = p(4) * p(4)
    end if
    delta = p(v + 4)
    b = p(v + 5)
    h = c0 / (1.0d0 - c1 - c2)
    if (.not. (h > 0.0d0) .or. .not. ieee_is_finite(h)) return
    pv = 0.0d0
    if (stoch /= 0) pv = start_factor * ser
    u = u0
    t0 = 5
    s = 0.0d0
    l = 0.0d0
    do t = 2, n
      hp = c0 + c1 * h + c2 * (u * u)
      yt = y(t)
      e = yt - (delta * hp + b)
      if (stoch /= 0) then
        pp = c1 * c1 * pv + q
        g = delta * pp
        f = delta * g + hp
        pv = pp - g * g / f
        h = hp + g * e / f
        if (h < 0.0d0 .or. ieee_is_nan(h)) h = vfloor
        u = yt - delta * h - b
      else
        f = hp
        h = hp
        u = e
      end if
      if (t - 1 >= t0) then
        if (abs(e) > limit .or. abs(f) > limit .or. .not. (f > 0.0d0)) return
        s = s + e * e / f
        l = l + log(f)
      end if
    end do
    m = n - t0
    s2 = s / m
    if (.not. (s2 > 0.0d0) .or. .not. ieee_is_finite(s2)) return
    fobj = 0.5d0 * l + 0.5d0 * m * log(s2)
  end function objective
end module garch_persistent_filter
