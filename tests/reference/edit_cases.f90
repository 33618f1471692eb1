! Expected number editing, printed by gfortran for tests/core/edit_test.cpp.
! Regenerate (from tests/reference/):
!   gfortran edit_cases.f90 -o /tmp/e && /tmp/e > edit_cases.txt
!
! One case per line:  DESCRIPTOR|INPUT|READABLE|RESULT|
!   DESCRIPTOR  the edit descriptor as written in a format, e.g. G19.10, E12.4E3, I6, A3
!   INPUT       for reals the IEEE bits of the REAL(8) value in hexadecimal (exact);
!               for I the integer; for A the text
!   READABLE    the value in ES form, for people only
!   RESULT      exactly what gfortran wrote for the one item (it may hold blanks)
! Lines starting with # are comments.
program edit_cases
  use, intrinsic :: iso_fortran_env, only: int64, real32, real64
  implicit none
  real(real64) :: zero, inf, nan, third
  real(real64) :: sweep(30)
  character(len=10) :: sweep_desc(10)
  integer :: i, j, u

  zero = 0.0_real64
  inf = huge(zero)
  inf = inf * 2.0_real64
  nan = inf - inf
  third = 1.0_real64 / 3.0_real64

  write (*, '(A)') '# cases used by the reports'
  call r('G19.10', 1.0_real64)
  call r('G19.10', 0.1_real64)
  call r('G19.10', 0.09999999999_real64)
  call r('G19.10', 1.0e10_real64)
  call r('G19.10', zero)
  call r('G19.10', real(9.0e30_real32, real64))
  call r('G13.6', -0.012345_real64)
  call r('G12.6', -0.012345_real64)
  call r('G9.3', 3.0_real64)
  call r('G9.3', third)
  call r('G9.3', -1.0_real64)
  call r('G9.3', -5000.0_real64)
  call r('F15.6', real(9.0e30_real32, real64))
  call k('I6', 1234567_int64)
  call r('F8.4', -0.5_real64)

  write (*, '(A)') '# ties on exact binary values'
  call r('F5.2', 0.125_real64)
  call r('F5.2', 0.375_real64)
  call r('F5.2', -0.125_real64)
  call r('F3.0', 0.5_real64)
  call r('F3.0', 1.5_real64)
  call r('F3.0', 2.5_real64)
  call r('F3.0', 3.5_real64)
  call r('F4.1', 0.25_real64)
  call r('F4.1', 0.75_real64)
  call r('E12.4', 9999950000.0_real64)
  call r('E12.4', 9999850000.0_real64)
  call r('E10.1', 0.25_real64)
  call r('G10.1', 9.5_real64)
  call r('G10.1', 8.5_real64)
  call r('G10.2', 99.5_real64)
  call r('G10.2', 98.5_real64)
  call r('G10.2', 0.0995_real64)
  call r('G10.2', 0.09949_real64)
  call r('G12.3', 999.5_real64)
  call r('G12.3', 998.5_real64)

  write (*, '(A)') '# leading zero, narrow fields, minimal width'
  call r('F4.3', 0.5_real64)
  call r('F5.3', 0.5_real64)
  call r('F4.3', -0.5_real64)
  call r('F5.3', -0.5_real64)
  call r('F6.3', -0.5_real64)
  call r('F4.3', zero)
  call r('F5.3', zero)
  call r('F0.3', 0.5_real64)
  call r('F0.3', -0.5_real64)
  call r('F0.0', zero)
  call r('F0.0', -0.4_real64)
  call r('F0.2', 123.456_real64)
  call r('F2.1', 0.04_real64)
  call r('F2.1', -0.04_real64)
  call r('F3.1', -0.04_real64)
  call r('F1.0', zero)
  call r('F2.0', zero)
  call r('F1.0', 0.4_real64)
  call r('F2.0', -0.4_real64)
  call r('F3.0', -0.4_real64)
  call r('F2.0', 1.4_real64)
  call r('F1.0', 1.4_real64)
  call r('F3.1', 9.96_real64)
  call r('F4.1', 9.96_real64)
  call r('F6.1', 9.96_real64)
  call r('F30.1', 1.0e22_real64)
  call r('F30.1', 1.0e23_real64)
  call r('F12.4', 1.0e-200_real64)
  call r('F12.4', -1.0e-200_real64)
  call r('E10.4', 1.0e10_real64)
  call r('E9.4', 1.0e10_real64)
  call r('E8.4', 1.0e10_real64)
  call r('E10.4', -1.0e10_real64)
  call r('E11.4', -1.0e10_real64)
  call r('E7.1', 1.0_real64)
  call r('E6.1', 1.0_real64)
  call r('E5.1', 1.0_real64)
  call r('G5.3', 1.0_real64)
  call r('G6.3', 1.0_real64)
  call r('G7.3', 1.0_real64)
  call r('G8.3', 1.0_real64)
  call r('G8.3', -1.0_real64)
  call r('G9.3', -1.0_real64)
  call r('G8.3', 0.5_real64)
  call r('G7.3', 0.5_real64)
  call r('G7.3', 1.0e10_real64)
  call r('G9.3', 1.0e10_real64)

  write (*, '(A)') '# signed zero'
  call r('F5.2', -zero)
  call r('F5.2', -0.001_real64)
  call r('F0.2', -0.001_real64)
  call r('E12.4', -zero)
  call r('E12.4', zero)
  call r('G12.4', -zero)
  call r('G12.4', zero)
  call r('G9.1', zero)

  write (*, '(A)') '# infinities and NaN'
  call r('F12.4', inf)
  call r('F12.4', -inf)
  call r('F2.0', inf)
  call r('F3.0', inf)
  call r('F7.0', inf)
  call r('F8.0', inf)
  call r('F3.0', -inf)
  call r('F4.0', -inf)
  call r('F8.0', -inf)
  call r('F9.0', -inf)
  call r('F0.2', inf)
  call r('F0.2', -inf)
  call r('E12.3', -inf)
  call r('E8.3', -inf)
  call r('G12.3', inf)
  call r('G12.3', -inf)
  call r('F12.4', nan)
  call r('F2.0', nan)
  call r('F3.0', nan)
  call r('E12.3', nan)
  call r('G12.3', nan)
  call r('G3.1', nan)
  call r('G25.15E3', inf)
  call r('G25.15E3', nan)

  write (*, '(A)') '# exponent forms'
  call r('E12.4', 1.0e100_real64)
  call r('E12.4', 1.0e-100_real64)
  call r('E12.4', 1.0e-300_real64)
  call r('E12.4', 1.0e99_real64)
  call r('E12.4', 1.0e-99_real64)
  call r('E12.4', tiny(zero) / 2.0_real64**40)
  call r('D12.4', 1.0e100_real64)
  call r('D12.4', 1.0e10_real64)
  call r('D15.6', -3.5e-7_real64)
  call r('G12.4', 1.0e-200_real64)
  call r('G12.4', 1.0e200_real64)
  call r('E12.4E3', 1.0e5_real64)
  call r('E12.4E3', -1.0e-5_real64)
  call r('E10.3E1', 1.0e10_real64)
  call r('E10.3E1', 1.0e9_real64)
  call r('G12.4E3', 1.5_real64)
  call r('G12.4E3', 1.0e200_real64)
  call r('G25.15E3', 1.0e-5_real64)
  call r('G25.15E3', 1.0_real64)

  write (*, '(A)') '# integers and texts'
  call k('I6', -12345_int64)
  call k('I6', -123456_int64)
  call k('I0', -42_int64)
  call k('I0', 0_int64)
  call k('I1', 0_int64)
  call k('I1', -9_int64)
  call k('I2', -9_int64)
  call k('I3', -99_int64)
  call k('I12', -2147483648_int64)
  call k('I20', huge(0_int64))
  call k('I20', -huge(0_int64) - 1_int64)
  call t('A3', 'abcdef')
  call t('A6', 'abcdef')
  call t('A8', 'abcdef')
  call t('A8', '')

  write (*, '(A)') '# sweep: magnitudes, signs, rounding, values just below 10**d'
  sweep = [0.0_real64, 1.0e-5_real64, -0.000123456789_real64, 0.012345_real64, &
           0.0995_real64, -0.09999999999_real64, 0.1_real64, 0.125_real64, &
           -0.5_real64, 0.95_real64, 0.99999_real64, 1.0_real64, -1.5_real64, &
           2.5_real64, 3.14159265358979_real64, -9.5_real64, 9.99_real64, 9.999999_real64, &
           10.0_real64, 99.5_real64, -123.456_real64, 999.5_real64, 9999.4999_real64, &
           12345.678_real64, -99999.5_real64, 1.0e6_real64, -1.0e10_real64, 123456789012345.0_real64, &
           1.0e22_real64, real(9.0e30_real32, real64)]
  sweep_desc = [character(len=10) :: 'F8.3', 'F10.0', 'F12.5', 'E12.4', 'E10.3', &
                'D15.6', 'G12.4', 'G10.3', 'G13.6', 'G19.10']
  do j = 1, size(sweep_desc)
    do i = 1, size(sweep)
      call r(trim(sweep_desc(j)), sweep(i))
    end do
  end do

  write (*, '(A)') '# free-format item layouts: doubles as G25.15E3, single precision as G15.6'
  do i = 1, size(sweep)
    call r('G25.15E3', sweep(i))
    call r('G15.6', real(real(sweep(i), real32), real64))
  end do
  call r('G25.15E3', 1.0e-300_real64)
  call r('G25.15E3', 999999999999999.4_real64)
  call r('G25.15E3', 999999999999999.6_real64)
  call r('G25.15E3', -zero)
  call r('G15.6', real(1.0e-40_real32, real64))
  call r('G15.6', real(huge(1.0_real32), real64))
  call r('G15.6', real(999999.4_real32, real64))
  call r('G15.6', real(999999.6_real32, real64))

  write (*, '(A)') '# whole records; a case of several records is one line per record'
  open (newunit=u, status='scratch', form='formatted')
  write (u, '(1X,I6,F12.4,3X,A8,G13.6)') 42, -3.14159_real64, 'CNST', 0.012345_real64
  call w(u, '(1X,I6,F12.4,3X,A8,G13.6)', 'row')
  write (u, '(4G19.10)') sweep(8:13)
  call w(u, '(4G19.10)', 'six values')
  write (u, '(4G19.10)') sweep(8:15)
  call w(u, '(4G19.10)', 'eight values')
  write (u, '(4G19.10)')
  call w(u, '(4G19.10)', 'no values')
  close (u)

contains

  ! Prints the records written to scratch unit u exactly, trailing blanks included,
  ! then empties the unit for the next case.
  subroutine w(u, desc, id)
    integer, intent(in) :: u
    character(len=*), intent(in) :: desc, id
    character(len=200) :: line
    integer :: n, ios
    rewind (u)
    do
      line = ''
      read (u, '(A)', advance='no', size=n, iostat=ios) line
      if (is_iostat_end(ios)) exit
      write (*, '(A,A,A,A,A,A)') desc, '|', id, '||', line(1:n), '|'
    end do
    rewind (u)
    endfile (u)
    rewind (u)
  end subroutine w

  subroutine r(desc, x)
    character(len=*), intent(in) :: desc
    real(real64), intent(in) :: x
    character(len=200) :: out
    write (out, '(A,' // desc // ',A)') '', x, '|'
    write (*, '(A,A,Z16.16,A,ES25.16E3,A,A)') desc, '|', transfer(x, 0_int64), '|', x, '|', trim(out)
  end subroutine r

  subroutine k(desc, n)
    character(len=*), intent(in) :: desc
    integer(int64), intent(in) :: n
    character(len=200) :: out
    write (out, '(A,' // desc // ',A)') '', n, '|'
    write (*, '(A,A,I0,A,A)') desc, '|', n, '||', trim(out)
  end subroutine k

  subroutine t(desc, s)
    character(len=*), intent(in) :: desc, s
    character(len=200) :: out
    write (out, '(A,' // desc // ',A)') '', s, '|'
    write (*, '(A,A,A,A,A)') desc, '|', s, '||', trim(out)
  end subroutine t

end program edit_cases
